// What the page sends and shows: a matching exercise or a series being written, read from
// the request's JSON, made from a file, checked, and written in the programs' formats.
// Texts here are UTF-8, as the page has them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace atelier {

// Bounds of what a request may hold, far above any real exercise.
inline constexpr size_t kMaxPairs = 500;
inline constexpr size_t kMaxTextBytes = 1000;
inline constexpr size_t kMaxHelpPages = 50;
inline constexpr size_t kMaxHelpPageBytes = 20000;
inline constexpr size_t kMaxSeriesExercises = 20;
inline constexpr size_t kMaxQuestionLines = 4;

struct MatchingDraft {
  std::string name;
  std::vector<std::pair<std::string, std::string>> pairs;  // white card, yellow card
  std::vector<std::string> help;                            // pages, lines split by "\n"
};

struct SeriesItem {
  std::string picture;                 // a picture's file name, "f01.pcx"
  std::vector<std::string> questions;  // up to kMaxQuestionLines
  std::string numerator, denominator;  // as typed
};

struct SeriesDraft {
  std::string name;
  std::vector<SeriesItem> exercises;
  std::vector<std::string> help;
};

// From the page's JSON: {"nom", "paires":[{"gauche","droite"}], "aide":[page...]} and
// {"nom", "exercices":[{"image","questions":[...],"numerateur","denominateur"}], "aide"}.
// None, with a French reason, for anything else or beyond the bounds.
std::optional<MatchingDraft> ParseMatchingDraft(const nlohmann::json& body, std::string& why);
std::optional<SeriesDraft> ParseSeriesDraft(const nlohmann::json& body, std::string& why);
// The body as JSON; none (with the reason) when it is not a JSON object.
std::optional<nlohmann::json> ParseBody(std::string_view body, std::string& why);

nlohmann::json ToJson(const MatchingDraft& draft);
nlohmann::json ToJson(const SeriesDraft& draft);

// The files as the programs read them (code page 437 paths), back into drafts: the texts
// the pupil will see (blanks removed, comments gone), the help's pages.
MatchingDraft ReadMatching(const std::string& facPath, const std::string& helpPath, std::string name);
SeriesDraft ReadSeries(const std::string& seriesPath, const std::string& helpPath, std::string name);

// One problem for the page, beside the field it concerns: "nom", "paires" (the whole
// table), "paire-N-gauche" / "paire-N-droite" / "paire-N" (N from 1), "aide", "aide-P",
// "exercice-N", "exercice-N-image", "exercice-N-question-K", "exercice-N-numerateur",
// "exercice-N-denominateur", "exercices".
struct Notice {
  std::string field;
  std::string message;  // French, UTF-8
};

// The files of a draft as they are written: the bytes and, for each line from 1, the field
// it holds (empty for a line of no field).
struct DraftFile {
  std::string bytes;
  std::vector<std::string> fieldOfLine;  // [0] is line 1
  std::string Field(int line) const;
};

DraftFile MatchingFile(const MatchingDraft& draft);
DraftFile HelpFile(const std::vector<std::string>& pages, const std::string& pageField = "aide");
DraftFile SeriesFile(const SeriesDraft& draft);

// Why the draft cannot be saved as it is, each beside its field (the writers' refusals:
// empty cards, a text the reader would not give back, a number the program cannot read).
std::vector<Notice> SaveProblems(const MatchingDraft& draft);
std::vector<Notice> SaveProblems(const SeriesDraft& draft);

nlohmann::json ToJson(const std::vector<Notice>& notices);

// What the formats' own writers refuse (the last word before a save), by the whole field.
std::vector<Notice> WriterProblems(const MatchingDraft& draft);
std::vector<Notice> WriterProblems(const SeriesDraft& draft);

// The bytes saved, by the formats' own writers (pre: no SaveProblems, no WriterProblems).
std::string ExerciseBytes(const MatchingDraft& draft);
std::string HelpBytes(const std::vector<std::string>& pages);
std::string SeriesBytes(const SeriesDraft& draft);

}  // namespace atelier
