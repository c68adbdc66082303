// Fixtures of the teacher's tools' tests. Score files written byte by byte, as the programs leave them: a 53-byte pupil header
// (three counted texts of 20, 20 and 10 characters), then 22-byte records (exercise and
// program as counted texts of 8, attempts and best as 16-bit little-endian numbers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// `text` in code page 437 bytes.
inline std::string Counted(const std::string& text, size_t capacity) {
  std::string field(capacity + 1, '\0');
  field[0] = char(text.size());
  field.replace(1, text.size(), text);
  return field;
}

inline std::string Header(const std::string& surname, const std::string& firstName,
                          const std::string& className) {
  return Counted(surname, 20) + Counted(firstName, 20) + Counted(className, 10);
}

inline std::string Word(int value) {
  uint16_t v = uint16_t(int16_t(value));
  return {char(v & 0xFF), char(v >> 8)};
}

inline std::string Record(const std::string& exercise, const std::string& program, int attempts,
                          int best) {
  return Counted(exercise, 8) + Counted(program, 8) + Word(attempts) + Word(best);
}

// The lines of a program's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace fixtures
