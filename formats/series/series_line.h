// The layout of a line of a series file, defined here once: the reader, the writer, the
// teacher's preview and the build's list of bundled pictures (through series_pictures)
// all take it from here.
//
// A line's first character, upper-cased (a-z only), is its kind; the second is a separator
// of any value ("F=", "F:" and "F " alike); the value is the rest, from the third character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace series {

inline constexpr char kPictureKind = 'F';      // picture file: starts the next exercise
inline constexpr char kQuestionKind = 'Q';     // one line of question text
inline constexpr char kNumeratorKind = 'N';    // expected numerator
inline constexpr char kDenominatorKind = 'D';  // expected denominator
inline constexpr char kSeparator = '=';        // what the writer puts after the kind
inline constexpr size_t kValueStart = 2;       // kind letter, separator, value

struct LineParts {
  char kind;               // upper case
  std::string_view value;  // refers into the line
};

// pre: the line is not empty (empty lines are not read).
constexpr LineParts SplitLine(std::string_view line) {
  char kind = line[0] >= 'a' && line[0] <= 'z' ? char(line[0] - 'a' + 'A') : line[0];
  // An empty value still points into the line: its bytes may be copied, none of them.
  return {kind, line.substr(line.size() > kValueStart ? kValueStart : line.size())};
}

// The line with its value replaced, its kind and separator kept as written.
inline std::string WithValue(std::string_view line, std::string_view value) {
  return std::string(line.substr(0, kValueStart)) + std::string(value);
}

// A line as the writer makes it: kind, "=", value.
inline std::string MakeLine(char kind, std::string_view value) {
  return std::string{kind, kSeparator} + std::string(value);
}

}  // namespace series
