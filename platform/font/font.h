// The 8x8 bitmap font of the graphics library: the glyphs of code page 437.
#pragma once

#include <cstdint>

namespace font {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 8;

// The 8 rows of the glyph for a byte, top row first, bit 7 the leftmost pixel.
const uint8_t* Glyph(unsigned char c);

}  // namespace font
