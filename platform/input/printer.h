// The first printer port. Printing goes to a print command ("lp" unless the environment
// variable SUITE_PRINT_COMMAND names another, words separated by blanks; no shell).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace printer {

// BIOS printer status: 90h (selected, not busy) when the print command can be run,
// otherwise 30h (selected, out of paper).
uint8_t Status();

// A print job: text lines in code page 437, sent in UTF-8 when the job ends.
class Job {
 public:
  void WriteLine(std::string_view text);
  // Runs the print command with the text on its standard input; false when it failed.
  bool Finish();

 private:
  std::string text_;
};

}  // namespace printer
