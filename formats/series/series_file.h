// The series file of the fractions program: how its lines become the exercise records.
//
// File format: text lines laid out as series_line.h says.
//   F  picture file (relative to the program directory): starts the next exercise
//   Q  one line of question text of the current exercise
//   N  expected numerator      D  expected denominator (whole numbers, see ParseWhole)
// Other kinds and empty lines are ignored. Lines before the first "F" and exercises beyond
// the 20th belong to no record and are ignored.
//
// No program state: which file to read, the points per exercise and the generator the
// evaluator draws from belong to the program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "formats/series/series_line.h"
#include "toolkit/storage/string_list.h"
#include "toolkit/system/memory.h"
#include "toolkit/system/text.h"

namespace series {

inline constexpr int kMaxExercises = 20;

struct ExerciseRecord {
  tk::Str picture;                            // relative to the program directory
  tk::Owned<tk::StringList> questions;  // none until the record's "F" line
  int16_t numerator = 0;                      // 0 when the file gives none
  int16_t denominator = 0;
};
// Frees its own question lists.
using ExerciseTable = std::array<ExerciseRecord, kMaxExercises>;

// The value of an "N" or "D" line: leading blanks, then an optional sign and either
// decimal digits or "$" and hexadecimal digits, and nothing else. Anything else, and a
// number outside -32768..32767, gives 0.
int16_t ParseWhole(std::string_view value);
// The same reading, telling whether the value is such a number at all.
bool ReadWhole(std::string_view value, int16_t& number);

struct LoadResult {
  enum Failure { None, CannotOpen, CannotRead, NoExercise, OutOfMemory, TooLarge };
  Failure failure = None;
  int dosError = 0;  // CannotOpen, CannotRead: the DOS error code
  int count = 0;     // exercises read ("F" lines, at most 20)
};

// A line of the file as the reader took it, for the teacher's checker.
struct SeriesLine {
  int number;              // from 1
  char kind;               // upper case
  std::string_view value;  // from the third character
  int exercise;            // index of the record it belongs to; -1 for none
};
using SeriesLineObserver = std::function<void(const SeriesLine&)>;

// Reads the file into the records; question lists they held are released first, their
// other fields stay until the file sets them. On a failure the records read so far stay.
// `observe`, when given, sees every non-empty line read.
LoadResult LoadExercises(std::string_view fileName, ExerciseTable& exercises,
                         const SeriesLineObserver& observe = nullptr);

// The system's error code for a failure: the DOS error of the file (2 when it does not
// exist), 13 (invalid data) for a file without exercise, 8 when memory ran out; 0 when
// nothing failed. Never 0 for a failure.
int LoadFailureCode(const LoadResult& result);

// One French line that says why the series cannot be used, naming the file (code page
// 437). Empty when nothing failed.
tk::Str LoadFailureText(const LoadResult& result, std::string_view fileName);

}  // namespace series
