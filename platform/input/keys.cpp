/*
 * Turns letters and the key names of scripts into key codes; KeyByName tries the fixed names
 * first, then Alt with a letter, then the function keys.
 */
#include "platform/input/keys.h"

#include <string>

namespace input {

uint16_t AltLetter(char letter) {
  // Scan codes of the letter keys, in the order of the keyboard rows.
  static constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int firstScan[] = {16, 30, 44};
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  for (int r = 0; r < 3; ++r) {
    auto pos = rows[r].find(letter);
    // Scan codes are consecutive along a row: 'S' is at position 1 of the second, so 256 + 30 + 1
    // = 287, kAltS.
    if (pos != std::string_view::npos) return uint16_t(256 + firstScan[r] + int(pos));
  }
  return 0;
}

std::optional<uint16_t> KeyByName(std::string_view name) {
  struct Named {
    std::string_view name;
    uint16_t code;
  };
  static constexpr Named named[] = {
      {"Enter", kEnter}, {"Esc", kEscape}, {"Tab", kTab}, {"Shift-Tab", kShiftTab},
      {"Backspace", kBackspace}, {"Del", kDel}, {"Ins", kIns}, {"Home", kHome},
      {"End", kEnd}, {"Up", kUp}, {"Down", kDown}, {"Left", kLeft}, {"Right", kRight},
      {"PgUp", kPgUp}, {"PgDn", kPgDn}, {"Ctrl-PgUp", kCtrlPgUp}, {"Ctrl-PgDn", kCtrlPgDn},
      {"Ctrl-Y", kCtrlY}, {"Alt-F1", kAltF1},
  };
  for (const auto& n : named)
    if (n.name == name) return n.code;
  if (name.size() == 5 && name.substr(0, 4) == "Alt-") {
    char c = name[4];
    // Names take capitals only, though AltLetter accepts both cases; "Alt-a" ends up as nullopt.
    if (c >= 'A' && c <= 'Z') return AltLetter(c);
  }
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
      if (n > 10) return std::nullopt;  // before the digits of a long name overflow it
    }
    // Writing the number back refuses leading zeros: "F01" gives n = 1, but "1" differs from "01".
    if (n >= 1 && n <= 10 && std::to_string(n) == name.substr(1)) return FunctionKey(n);
  }
  return std::nullopt;
}

}  // namespace input
