// Capital letters drawn as blocks of a 5 x 7 grid, for titles made without a font file.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/pictures/indexed_image.h"

namespace make_pictures {

inline constexpr int kGlyphColumns = 5, kGlyphRows = 7;

// Width in pixels of a text drawn with blocks of `block` pixels: every glyph takes
// kGlyphColumns blocks and a blank block after it, except the last; a space takes 3 blocks.
int BlockTextWidth(std::string_view text, int block);

// Draws `text` (capitals A-Z and spaces; other characters draw as spaces) with its top-left
// corner at (x, y).
void DrawBlockText(pictures::IndexedImage& image, int x, int y, std::string_view text, int block,
                   uint8_t colour);

}  // namespace make_pictures
