// The two drawing primitives every control uses: the two-pixel 3-D edge and a text label
// on a bar. Coordinates are those of the current viewport (a view's drawing bracket).
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/colours.h"

namespace tk {

// The four colours of a bevel: outer top-left, inner top-left, inner bottom-right, outer
// bottom-right.
struct BevelColours {
  uint8_t c1, c2, c3, c4;
};
inline constexpr BevelColours RaisedBevel{White, LightGrey, DarkGrey, Black};
inline constexpr BevelColours SunkenBevel{DarkGrey, Black, LightGrey, White};
inline constexpr BevelColours TitleBevel{Black, White, DarkGrey, Black};
inline constexpr BevelColours FieldBevel{DarkGrey, DarkGrey, LightGrey, White};

// Two nested one-pixel frames around (x, y, w, h); the caller's line style is kept.
void Bevel(int x, int y, int w, int h, uint8_t c1, uint8_t c2, uint8_t c3, uint8_t c4);
inline void Bevel(int x, int y, int w, int h, BevelColours c) {
  Bevel(x, y, w, h, c.c1, c.c2, c.c3, c.c4);
}

// A bar 8 pixels a character wide and 12 high in the back colour, with the text 2 pixels
// down in the text colour. An empty text draws nothing.
void DrawLabel(std::string_view text, int x, int y, uint8_t textColour, uint8_t backColour);

// A solid bar (x1, y1)-(x2, y2), both corners included, in the colour.
void FillBar(int x1, int y1, int x2, int y2, uint8_t colour);

}  // namespace tk
