// The standard 16-colour palette, by name. The toolkit never changes these at run time.
#pragma once

#include <cstdint>

namespace tk {

enum Colour : uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGrey = 7,  // faces and backgrounds
  DarkGrey = 8,   // inner shaded edges, selected list items
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,  // lit edges, input fields, selected item text
};

}  // namespace tk
