#include "teacher/atelier/drafts.h"

#include "formats/fac/fac_file.h"
#include "formats/fac/fac_writer.h"
#include "formats/help/help_pages.h"
#include "formats/help/help_writer.h"
#include "formats/series/series_file.h"
#include "formats/series/series_writer.h"
#include "platform/text/cp437.h"
#include "teacher/atelier/store.h"

namespace atelier {
namespace {

using nlohmann::json;

constexpr const char* kEol = "\r\n";

std::optional<std::string> Text(const json& object, const char* key, std::string& why,
                                size_t max = kMaxTextBytes) {
  auto it = object.find(key);
  if (it == object.end()) return std::string();
  if (!it->is_string()) {
    why = std::string("« ") + key + " » doit être un texte";
    return std::nullopt;
  }
  std::string s = it->get<std::string>();
  if (s.size() > max) {
    why = std::string("« ") + key + " » est trop long";
    return std::nullopt;
  }
  return s;
}

// The value as the page sends it: a text, or a number for the fractions' fields.
std::optional<std::string> TextOrNumber(const json& object, const char* key, std::string& why) {
  auto it = object.find(key);
  if (it != object.end() && it->is_number_integer()) return std::to_string(it->get<int64_t>());
  return Text(object, key, why, 100);
}

bool Pages(const json& body, std::vector<std::string>& pages, std::string& why) {
  auto it = body.find("aide");
  if (it == body.end()) return true;
  if (!it->is_array() || it->size() > kMaxHelpPages) {
    why = "« aide » doit être une liste d'au plus " + std::to_string(kMaxHelpPages) + " pages";
    return false;
  }
  for (const json& page : *it) {
    if (!page.is_string() || page.get_ref<const std::string&>().size() > kMaxHelpPageBytes) {
      why = "une page d'aide doit être un texte d'au plus " + std::to_string(kMaxHelpPageBytes) +
            " octets";
      return false;
    }
    pages.push_back(page.get<std::string>());
  }
  return true;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// A help page as it is written: its leading empty lines are not part of it for the
// reader, nor its trailing ones for the page.
std::vector<std::string> PageLines(std::string_view page) {
  std::vector<std::string> lines = Lines(page);
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
  size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + long(first));
  return lines;
}

std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n\x1a") != std::string_view::npos;
}

void AddLine(DraftFile& file, std::string_view line, std::string field) {
  file.bytes += std::string(line) + kEol;
  file.fieldOfLine.push_back(std::move(field));
}

std::string Field(const char* kind, size_t n, const char* part = nullptr) {
  std::string f = std::string(kind) + "-" + std::to_string(n);
  if (part) f += std::string("-") + part;
  return f;
}

void HelpProblems(const std::vector<std::string>& help, std::vector<Notice>& out) {
  for (size_t p = 0; p < help.size(); ++p) {
    const std::vector<std::string> lines = PageLines(help[p]);
    const std::string field = Field("aide", p + 1);
    if (lines.empty()) {
      out.push_back({field, "page vide : écrivez-y du texte ou supprimez-la"});
      continue;
    }
    for (const std::string& line : lines) {
      if (!line.empty() && line[0] == '#') {
        out.push_back({field, "une ligne ne peut pas commencer par « # » : elle finirait la page"});
        break;
      }
      if (cp437::FromUtf8(line).size() > 255) {
        out.push_back({field, "ligne de plus de 255 caractères : le programme la couperait"});
        break;
      }
    }
  }
}

}  // namespace

std::string DraftFile::Field(int line) const {
  return line >= 1 && size_t(line) <= fieldOfLine.size() ? fieldOfLine[size_t(line - 1)] : std::string();
}

std::optional<json> ParseBody(std::string_view body, std::string& why) {
  json parsed = json::parse(body.begin(), body.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    why = "requête illisible (JSON attendu)";
    return std::nullopt;
  }
  return parsed;
}

std::optional<MatchingDraft> ParseMatchingDraft(const json& body, std::string& why) {
  MatchingDraft d;
  auto name = Text(body, "nom", why, 100);
  if (!name) return std::nullopt;
  d.name = *name;
  auto pairs = body.find("paires");
  if (pairs != body.end()) {
    if (!pairs->is_array() || pairs->size() > kMaxPairs) {
      why = "« paires » doit être une liste d'au plus " + std::to_string(kMaxPairs) + " paires";
      return std::nullopt;
    }
    for (const json& p : *pairs) {
      if (!p.is_object()) {
        why = "une paire doit avoir « gauche » et « droite »";
        return std::nullopt;
      }
      auto left = Text(p, "gauche", why), right = Text(p, "droite", why);
      if (!left || !right) return std::nullopt;
      d.pairs.emplace_back(*left, *right);
    }
  }
  if (!Pages(body, d.help, why)) return std::nullopt;
  return d;
}

std::optional<SeriesDraft> ParseSeriesDraft(const json& body, std::string& why) {
  SeriesDraft d;
  auto name = Text(body, "nom", why, 100);
  if (!name) return std::nullopt;
  d.name = *name;
  auto items = body.find("exercices");
  if (items != body.end()) {
    if (!items->is_array() || items->size() > kMaxSeriesExercises) {
      why = "une série a au plus " + std::to_string(kMaxSeriesExercises) + " exercices";
      return std::nullopt;
    }
    for (const json& e : *items) {
      if (!e.is_object()) {
        why = "un exercice doit être un objet";
        return std::nullopt;
      }
      SeriesItem item;
      auto picture = Text(e, "image", why, 100);
      auto n = TextOrNumber(e, "numerateur", why);
      auto dn = TextOrNumber(e, "denominateur", why);
      if (!picture || !n || !dn) return std::nullopt;
      item.picture = *picture;
      item.numerator = *n;
      item.denominator = *dn;
      auto questions = e.find("questions");
      if (questions != e.end()) {
        if (!questions->is_array() || questions->size() > kMaxQuestionLines) {
          why = "un exercice a au plus " + std::to_string(kMaxQuestionLines) + " lignes de question";
          return std::nullopt;
        }
        for (const json& q : *questions) {
          if (!q.is_string() || q.get_ref<const std::string&>().size() > kMaxTextBytes) {
            why = "une ligne de question doit être un texte court";
            return std::nullopt;
          }
          item.questions.push_back(q.get<std::string>());
        }
      }
      d.exercises.push_back(std::move(item));
    }
  }
  if (!Pages(body, d.help, why)) return std::nullopt;
  return d;
}

json ToJson(const MatchingDraft& d) {
  json pairs = json::array();
  for (const auto& [left, right] : d.pairs) pairs.push_back({{"gauche", left}, {"droite", right}});
  return {{"nom", d.name}, {"paires", pairs}, {"aide", d.help}};
}

json ToJson(const SeriesDraft& d) {
  json items = json::array();
  for (const SeriesItem& e : d.exercises)
    items.push_back({{"image", e.picture},
                     {"questions", e.questions},
                     {"numerateur", e.numerator},
                     {"denominateur", e.denominator}});
  return {{"nom", d.name}, {"exercices", items}, {"aide", d.help}};
}

json ToJson(const std::vector<Notice>& notices) {
  json out = json::array();
  for (const Notice& n : notices) out.push_back({{"champ", n.field}, {"message", n.message}});
  return out;
}

namespace {
std::vector<std::string> ReadHelp(const std::string& helpPath) {
  std::vector<std::string> pages;
  tk::HelpPages help(helpPath);
  if (!help.Ok()) return pages;
  for (int p = 1; p <= help.Count(); ++p) {
    const tk::StringList* page = help.Page(p);
    std::string text;
    for (int k = 1; k <= page->Count(); ++k) {
      if (k > 1) text += "\n";
      text += cp437::ToUtf8(page->GetText(k).view());
    }
    pages.push_back(text);
  }
  return pages;
}
}  // namespace

MatchingDraft ReadMatching(const std::string& facPath, const std::string& helpPath, std::string name) {
  MatchingDraft d;
  d.name = std::move(name);
  if (fac::Pool pool = fac::ReadPool(facPath)) {
    for (int k = 1; k <= pool->Count();) {
      if (!fac::IsMarker(pool->GetText(k))) {
        ++k;
        continue;
      }
      const int last = fac::RecordEnd(*pool, k);
      d.pairs.emplace_back(last >= k + 1 ? cp437::ToUtf8(pool->GetText(k + 1).view()) : "",
                           last >= k + 2 ? cp437::ToUtf8(pool->GetText(k + 2).view()) : "");
      k = last + 1;
    }
  }
  d.help = ReadHelp(helpPath);
  return d;
}

SeriesDraft ReadSeries(const std::string& seriesPath, const std::string& helpPath, std::string name) {
  SeriesDraft d;
  d.name = std::move(name);
  series::ExerciseTable table;
  series::LoadResult loaded = series::LoadExercises(seriesPath, table);
  for (int i = 0; i < loaded.count; ++i) {
    const series::ExerciseRecord& r = table[size_t(i)];
    SeriesItem item;
    item.picture = cp437::ToUtf8(r.picture.view());
    if (r.questions)
      for (int k = 1; k <= r.questions->Count() && item.questions.size() < kMaxQuestionLines; ++k)
        item.questions.push_back(cp437::ToUtf8(r.questions->GetText(k).view()));
    item.numerator = std::to_string(r.numerator);
    item.denominator = std::to_string(r.denominator);
    d.exercises.push_back(std::move(item));
  }
  d.help = ReadHelp(helpPath);
  return d;
}

DraftFile MatchingFile(const MatchingDraft& d) {
  DraftFile f;
  // A comment first, so that line 1 is never a pair's and stands for the whole file.
  AddLine(f, "{ " + (d.name.empty() ? std::string("exercice") : d.name) + " }", "");
  for (size_t i = 0; i < d.pairs.size(); ++i) {
    AddLine(f, "{#" + std::to_string(i + 1), Field("paire", i + 1));
    AddLine(f, d.pairs[i].first, Field("paire", i + 1, "gauche"));
    AddLine(f, d.pairs[i].second, Field("paire", i + 1, "droite"));
  }
  return f;
}

DraftFile HelpFile(const std::vector<std::string>& pages, const std::string& pageField) {
  DraftFile f;
  for (size_t p = 0; p < pages.size(); ++p) {
    const std::string field = pageField + "-" + std::to_string(p + 1);
    for (const std::string& line : PageLines(pages[p])) AddLine(f, line, field);
    AddLine(f, "#", field);
  }
  return f;
}

DraftFile SeriesFile(const SeriesDraft& d) {
  DraftFile f;
  // A line of no kind the reader knows, so that line 1 stands for the whole file.
  AddLine(f, "* " + (d.name.empty() ? std::string("serie") : d.name), "");
  for (size_t i = 0; i < d.exercises.size(); ++i) {
    const SeriesItem& e = d.exercises[i];
    AddLine(f, "F=" + e.picture, Field("exercice", i + 1, "image"));
    for (size_t k = 0; k < e.questions.size(); ++k)
      AddLine(f, "Q=" + e.questions[k], Field("exercice", i + 1) + "-question-" + std::to_string(k + 1));
    AddLine(f, "N=" + e.numerator, Field("exercice", i + 1, "numerateur"));
    AddLine(f, "D=" + e.denominator, Field("exercice", i + 1, "denominateur"));
  }
  return f;
}

std::vector<Notice> SaveProblems(const MatchingDraft& d) {
  std::vector<Notice> out;
  if (auto p = ExerciseStore::NameProblem(d.name)) out.push_back({"nom", *p});
  if (d.pairs.empty()) out.push_back({"paires", "aucune paire : ajoutez-en au moins une"});
  for (size_t i = 0; i < d.pairs.size(); ++i)
    for (const auto& [text, side] : {std::pair{d.pairs[i].first, "gauche"}, std::pair{d.pairs[i].second, "droite"}}) {
      const std::string cut = WithoutBlanks(text);
      const std::string field = Field("paire", i + 1, side);
      if (cut.empty())
        out.push_back({field, "carte vide : écrivez son texte ou supprimez la paire"});
      else if (cut[0] == '{')
        out.push_back({field, "un texte ne peut pas commencer par « { » : le programme le prendrait "
                              "pour un marqueur ou un commentaire"});
      else if (HasLineBreak(text))
        out.push_back({field, "un texte tient sur une seule ligne"});
    }
  HelpProblems(d.help, out);
  return out;
}

std::vector<Notice> SaveProblems(const SeriesDraft& d) {
  std::vector<Notice> out;
  if (auto p = ExerciseStore::NameProblem(d.name)) out.push_back({"nom", *p});
  if (d.exercises.empty()) out.push_back({"exercices", "aucun exercice : ajoutez-en au moins un"});
  for (size_t i = 0; i < d.exercises.size(); ++i) {
    const SeriesItem& e = d.exercises[i];
    if (e.picture.empty())
      out.push_back({Field("exercice", i + 1, "image"), "choisissez une image"});
    else if (HasLineBreak(e.picture) || e.picture.size() > 253)
      out.push_back({Field("exercice", i + 1, "image"), "nom d'image impossible"});
    for (size_t k = 0; k < e.questions.size(); ++k)
      if (HasLineBreak(e.questions[k]) || cp437::FromUtf8(e.questions[k]).size() > 253)
        out.push_back({Field("exercice", i + 1) + "-question-" + std::to_string(k + 1),
                       "une ligne de question tient sur une ligne de 253 caractères au plus"});
    int16_t number = 0;
    for (const auto& [value, part] : {std::pair{e.numerator, "numerateur"}, std::pair{e.denominator, "denominateur"}})
      if (!series::ReadWhole(value, number))
        out.push_back({Field("exercice", i + 1, part),
                       "« " + value + " » n'est pas un nombre entier que le programme sait lire "
                       "(de -32768 à 32767)"});
  }
  HelpProblems(d.help, out);
  return out;
}

namespace {
std::vector<fac::Pair> Pairs(const MatchingDraft& d) {
  std::vector<fac::Pair> pairs;
  for (const auto& [left, right] : d.pairs)
    pairs.push_back({tk::Str(cp437::FromUtf8(left)), tk::Str(cp437::FromUtf8(right))});
  return pairs;
}

std::vector<help::Page> Pages(const std::vector<std::string>& pages) {
  std::vector<help::Page> out;
  for (const std::string& page : pages) {
    help::Page lines;
    for (const std::string& line : PageLines(page)) lines.push_back(cp437::FromUtf8(line));
    out.push_back(std::move(lines));
  }
  return out;
}

std::vector<series::Exercise> Exercises(const SeriesDraft& d) {
  std::vector<series::Exercise> out;
  for (const SeriesItem& e : d.exercises) {
    series::Exercise x;
    x.picture = cp437::FromUtf8(e.picture);
    for (const std::string& q : e.questions) x.questions.push_back(cp437::FromUtf8(q));
    series::ReadWhole(e.numerator, x.numerator);
    series::ReadWhole(e.denominator, x.denominator);
    out.push_back(std::move(x));
  }
  return out;
}
}  // namespace

std::vector<Notice> WriterProblems(const MatchingDraft& d) {
  std::vector<Notice> out;
  if (auto p = fac::Problem(Pairs(d), cp437::FromUtf8(d.name))) out.push_back({"paires", *p});
  if (auto p = help::Problem(Pages(d.help))) out.push_back({"aide", *p});
  return out;
}

std::vector<Notice> WriterProblems(const SeriesDraft& d) {
  std::vector<Notice> out;
  if (auto p = series::Problem(Exercises(d))) out.push_back({"exercices", *p});
  if (auto p = help::Problem(Pages(d.help))) out.push_back({"aide", *p});
  return out;
}

std::string ExerciseBytes(const MatchingDraft& d) { return fac::Encode(Pairs(d), cp437::FromUtf8(d.name)); }

std::string HelpBytes(const std::vector<std::string>& pages) { return help::Encode(Pages(pages)); }

std::string SeriesBytes(const SeriesDraft& d) { return series::Encode(Exercises(d)); }

}  // namespace atelier
