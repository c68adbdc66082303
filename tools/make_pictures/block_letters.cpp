/*
 * Draws titles from a table of letter patterns, each 'X' becoming a filled square of `block`
 * pixels. BlockTextWidth and DrawBlockText both step by AdvanceBlocks, so the measured width
 * matches what is drawn. A character without a pattern leaves a gap of kSpaceBlocks.
 */
#include "tools/make_pictures/block_letters.h"

#include <array>

namespace make_pictures {
namespace {

constexpr int kSpaceBlocks = 3;

// Rows top to bottom, 'X' a block. Only the letters the suite's titles use are drawn.
struct Glyph {
  char letter;
  std::array<std::string_view, kGlyphRows> rows;
};

// A title with a letter not listed here, or in lower case, shows a gap in its place, so add the
// pattern first. Each row needs all five characters, as drawing indexes every column.
constexpr Glyph kGlyphs[] = {
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'C', {".XXXX", "X....", "X....", "X....", "X....", "X....", ".XXXX"}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'F', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."}},
    {'I', {".XXX.", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
};

// A null result is how callers recognise a space or an unknown character.
const Glyph* GlyphOf(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == c) return &g;
  return nullptr;
}

int AdvanceBlocks(char c) { return GlyphOf(c) ? kGlyphColumns + 1 : kSpaceBlocks; }

}  // namespace

int BlockTextWidth(std::string_view text, int block) {
  int blocks = 0;
  for (char c : text) blocks += AdvanceBlocks(c);
  // "LE" with blocks of 4 takes 6 + 6 - 1 = 11 blocks, or 44 pixels. A final space keeps its full
  // 3 blocks.
  if (!text.empty() && GlyphOf(text.back())) --blocks;  // no gap after the last letter
  return blocks * block;
}

void DrawBlockText(pictures::IndexedImage& image, int x, int y, std::string_view text, int block,
                   uint8_t colour) {
  for (char c : text) {
    if (const Glyph* g = GlyphOf(c))
      for (int r = 0; r < kGlyphRows; ++r)
        for (int col = 0; col < kGlyphColumns; ++col)
          if (g->rows[r][col] == 'X')
            image.FillRect(x + col * block, y + r * block, x + (col + 1) * block - 1,
                           y + (r + 1) * block - 1, colour);
    // Outside the test for a pattern, so that spaces move the position too.
    x += AdvanceBlocks(c) * block;
  }
}

}  // namespace make_pictures
