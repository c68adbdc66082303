// Fixtures of the teacher's tools' tests: score files written byte by byte
// (tests/support/score_bytes.h) and the lines of a program's output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/score_bytes.h"

namespace fixtures {

using test_support::HeaderBytes;
using test_support::RecordBytes;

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
