// Key codes as the toolkit sees them: the character when the BIOS gives one, otherwise
// 256 + the scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace input {

enum KeyCode : uint16_t {
  kBackspace = 8, kTab = 9, kEnter = 13, kCtrlY = 25, kEscape = 27,
  kShiftTab = 271, kAltQ = 272, kAltR = 275, kAltI = 279, kAltS = 287, kAltL = 294,
  kAltX = 301, kF1 = 315, kF9 = 323, kHome = 327, kUp = 328, kPgUp = 329, kLeft = 331,
  kRight = 333, kEnd = 335, kDown = 336, kPgDn = 337, kIns = 338, kDel = 339,
  kAltF1 = 360, kCtrlPgDn = 374, kCtrlPgUp = 388,
};

// Alt with a letter (either case): 256 + the letter's scan code; 0 for anything else.
uint16_t AltLetter(char letter);
// Function key n (1..10).
inline uint16_t FunctionKey(int n) { return uint16_t(256 + 58 + n); }

// The key names of the automation script: Enter Esc Tab Shift-Tab Backspace Del Ins Home
// End Up Down Left Right PgUp PgDn Ctrl-PgUp Ctrl-PgDn Ctrl-Y F1..F10 Alt-A..Alt-Z Alt-F1.
std::optional<uint16_t> KeyByName(std::string_view name);

}  // namespace input
