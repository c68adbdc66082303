#include "formats/series/series_writer.h"

#include "platform/dos/replace_file.h"
#include "platform/text/cp437.h"

namespace series {
namespace {

std::optional<std::string> ValueProblem(std::string_view value) {
  // CR and LF end a line, Ctrl-Z ends the file.
  if (value.find_first_of("\r\n\x1a") != value.npos) return "un texte tient sur une seule ligne";
  if (value.size() > kMaxValue)
    return "un texte de " + std::to_string(value.size()) + " caractères serait coupé à " +
           std::to_string(kMaxValue);
  return std::nullopt;
}

}  // namespace

Exercise FromRecord(const ExerciseRecord& record) {
  Exercise e;
  e.picture = record.picture.str();
  if (record.questions)
    for (int k = 1; k <= record.questions->Count(); ++k)
      e.questions.push_back(record.questions->GetText(k).str());
  e.numerator = record.numerator;
  e.denominator = record.denominator;
  return e;
}

std::optional<std::string> Problem(std::span<const Exercise> exercises) {
  if (exercises.empty()) return "une série a au moins un exercice";
  if (exercises.size() > size_t(kMaxExercises))
    return "une série a au plus " + std::to_string(kMaxExercises) + " exercices";
  for (size_t i = 0; i < exercises.size(); ++i) {
    const std::string where = "exercice " + std::to_string(i + 1);
    if (auto why = ValueProblem(exercises[i].picture)) return where + ", image : " + *why;
    const auto& questions = exercises[i].questions;
    for (size_t k = 0; k < questions.size(); ++k)
      if (auto why = ValueProblem(questions[k]))
        return where + ", question " + std::to_string(k + 1) + " : " + *why;
  }
  return std::nullopt;
}

std::string Encode(std::span<const Exercise> exercises) {
  std::string out;
  auto line = [&](char kind, std::string_view value) {
    out += cp437::ToUtf8(MakeLine(kind, value)) + "\r\n";
  };
  for (const Exercise& e : exercises) {
    line(kPictureKind, e.picture);
    for (const std::string& q : e.questions) line(kQuestionKind, q);
    line(kNumeratorKind, std::to_string(e.numerator));
    line(kDenominatorKind, std::to_string(e.denominator));
  }
  return out;
}

bool Write(std::string_view path, std::span<const Exercise> exercises) {
  if (Problem(exercises)) return false;
  return dos::ReplaceFile(path, Encode(exercises)) == dos::ReplaceResult::Ok;
}

}  // namespace series
