// Writing a series file from its exercises, so that series::LoadExercises gives them back.
//
// The file is written in UTF-8 with CR LF line ends, as the bundled series are (see
// fac_writer.h for why the texts come back byte for byte): for each exercise its "F="
// line, its "Q=" lines, then "N=" and "D=" in decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/series/series_file.h"

namespace series {

// An exercise as a writer is given it; texts in code page 437.
struct Exercise {
  std::string picture;                 // relative to the program directory
  std::vector<std::string> questions;  // lines, empty ones included
  int16_t numerator = 0, denominator = 0;
  bool operator==(const Exercise&) const = default;
};

// The exercise a record holds, as read.
Exercise FromRecord(const ExerciseRecord& record);

// The longest picture name or question line that comes back whole: lines are read up to
// 255 characters, the kind and the separator included.
inline constexpr size_t kMaxValue = 255 - kValueStart;

// Why the exercises cannot be written so that the reader gives them back, in French
// (UTF-8) for a teacher; none when they can: 1 to 20 exercises, each text on one line of
// at most kMaxValue characters.
std::optional<std::string> Problem(std::span<const Exercise> exercises);

// The file's bytes. pre: !Problem(exercises).
std::string Encode(std::span<const Exercise> exercises);

// Encode, put in the file's place whole or not at all (dos::ReplaceFile). False when the
// exercises have a problem or the file cannot be written. `path`: code page 437.
bool Write(std::string_view path, std::span<const Exercise> exercises);

}  // namespace series
