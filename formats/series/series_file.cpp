#include "formats/series/series_file.h"

#include <string>

#include "platform/dos/errors.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp437.h"
#include "toolkit/storage/dos_stream.h"

namespace series {

namespace {

int DigitValue(char c, int base) {
  int v = c >= '0' && c <= '9'   ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                 : 99;
  return v < base ? v : -1;
}

}  // namespace

int16_t ParseWhole(std::string_view value) {
  int16_t number = 0;
  return ReadWhole(value, number) ? number : 0;
}

bool ReadWhole(std::string_view value, int16_t& number) {
  number = 0;
  size_t i = value.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool negative = false;
  if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
  int base = 10;
  if (i < value.size() && value[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == value.size()) return false;  // no digit
  // The magnitude stops growing past the range, so long texts cannot overflow it.
  constexpr long kLimit = 32768;
  long magnitude = 0;
  for (; i < value.size(); ++i) {
    int d = DigitValue(value[i], base);
    if (d < 0) return false;
    if (magnitude <= kLimit) magnitude = magnitude * base + d;
  }
  if (magnitude > (negative ? kLimit : kLimit - 1)) return false;
  number = int16_t(negative ? -magnitude : magnitude);
  return true;
}

LoadResult LoadExercises(std::string_view fileName, ExerciseTable& exercises,
                         const SeriesLineObserver& observe) {
  LoadResult result;
  for (ExerciseRecord& r : exercises) r.questions.reset();
  dos::TextReader file;
  if (int code = file.Open(fileName); code != 0) {
    result.failure = code == dos::kTextTooLarge ? LoadResult::TooLarge : LoadResult::CannotOpen;
    result.dosError = code;
    return result;
  }
  int current = -1;  // index of the record being filled; -1 before the first "F"
  int fLines = 0;
  int number = 0;
  std::string line;
  while (!file.AtEnd()) {
    ++number;
    if (int code = file.ReadLine(line); code != 0) {
      result.failure = LoadResult::CannotRead;
      result.dosError = code;
      break;
    }
    if (line.empty()) continue;
    const auto [kind, value] = SplitLine(line);
    if (kind == kPictureKind) {
      ++fLines;
      current = fLines <= kMaxExercises ? fLines - 1 : -1;
    }
    if (observe) observe({number, kind, value, current});
    if (kind == kPictureKind) {
      if (current < 0) continue;
      ExerciseRecord& r = exercises[size_t(current)];
      r.picture = value;
      r.questions = tk::MakeOwned<tk::StringList>(1, 1);
      if (!r.questions || r.questions->status != 0) {
        result.failure = LoadResult::OutOfMemory;
        break;
      }
      continue;
    }
    if (current < 0) continue;
    ExerciseRecord& r = exercises[size_t(current)];
    if (kind == kQuestionKind) {
      r.questions->AddText(value);
      if (r.questions->status != 0) {
        result.failure = LoadResult::OutOfMemory;
        break;
      }
    } else if (kind == kNumeratorKind) {
      r.numerator = ParseWhole(value);
    } else if (kind == kDenominatorKind) {
      r.denominator = ParseWhole(value);
    }
  }
  result.count = fLines < kMaxExercises ? fLines : kMaxExercises;
  if (result.failure == LoadResult::None && result.count == 0)
    result.failure = LoadResult::NoExercise;
  return result;
}

int LoadFailureCode(const LoadResult& result) {
  switch (result.failure) {
    case LoadResult::None: return 0;
    case LoadResult::CannotOpen:
    case LoadResult::CannotRead:
      return result.dosError != 0 ? result.dosError : dos::kGeneralFailure;
    case LoadResult::NoExercise:
    case LoadResult::TooLarge: return dos::kInvalidData;
    case LoadResult::OutOfMemory: return dos::kNotEnoughMemory;
  }
  return dos::kGeneralFailure;
}

tk::Str LoadFailureText(const LoadResult& result, std::string_view fileName) {
  tk::Str text;
  auto say = [&](std::string_view what, std::string_view why) {
    text = what;
    text.Append(fileName);
    text.Append(" : ");
    text.Append(why);
  };
  tk::Str dosText = tk::DosErrorText(uint16_t(result.dosError));
  if (dosText.empty()) {
    dosText = "erreur ";
    dosText.Append(tk::IntToText(result.dosError));
  }
  switch (result.failure) {
    case LoadResult::None: break;
    case LoadResult::CannotOpen:
      say("Impossible d'ouvrir le fichier d'exercices ", dosText);
      break;
    case LoadResult::CannotRead:
      say("Impossible de lire le fichier d'exercices ", dosText);
      break;
    case LoadResult::NoExercise:
      say("Aucun exercice dans le fichier "_cp, "il n'a pas de ligne F."_cp);
      break;
    case LoadResult::TooLarge:
      say("Impossible de lire le fichier d'exercices ", "il dépasse 1 Mo."_cp);
      break;
    case LoadResult::OutOfMemory:
      say("Mémoire insuffisante pour le fichier d'exercices "_cp, "lecture interrompue."_cp);
      break;
  }
  return text;
}

}  // namespace series
