// The headless host's automation script: parsed into steps, or refused with a message that
// names the line.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The view covers exactly size bytes with no terminator added, so zero bytes and an empty input
  // reach the parser as they are.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<host::ScriptStep> steps;
  std::string error;
  if (!host::ParseScript(text, steps, error)) {
    fuzz::Check(error.find("ligne") != std::string::npos, "a refusal that names no line");
    return 0;
  }
  fuzz::Check(error.empty(), "a message for a good script");
  int line = 1;
  for (const host::ScriptStep& s : steps) {
    // Several steps may share a line, so only a step back fails; starting from 1, a first step
    // numbered 0 fails too.
    fuzz::Check(s.line >= line, "steps out of line order");
    line = s.line;
    if (s.kind == host::ScriptStep::kScreenshot || s.kind == host::ScriptStep::kDump)
      fuzz::Check(!s.file.empty(), "an output without a file name");
  }
  return 0;
}
