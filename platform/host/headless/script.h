// The automation script of the headless host, parsed into the small steps a person's
// actions are made of.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ScriptStep {
  // kReadAloud: the host's reading key (F12), which the program never sees.
  enum Kind { kMove, kButtons, kKey, kTick, kScreenshot, kDump, kReadAloud } kind;
  int x = 0, y = 0;         // kMove; kTick: x is the number of ticks
  uint8_t buttons = 0;      // kButtons: the whole button state after the step
  uint16_t key = 0;         // kKey: toolkit key code
  std::string file;         // kScreenshot, kDump
  int line = 0;             // script line it comes from
};

// Parses a whole script. On a malformed line returns false with `error` naming it.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace host
