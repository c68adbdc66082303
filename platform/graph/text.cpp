// Text in the 8x8 bitmap font: only the set pixels of each glyph are drawn, in the drawing
// colour, clipped pixel by pixel.
#include <algorithm>

#include "platform/font/font.h"
#include "platform/graph/graph.h"
#include "platform/graph/state.h"

namespace graph {

using namespace detail;

namespace {

constexpr int kMaxTextSize = 10;

// Offset of the text's near edge from the reference point, for an extent along the axis:
// nothing, half of it, or all of it.
long Justify(int how, int nearSide, int middle, long extent) {
  if (how == middle) return extent / 2;
  return how == nearSide ? 0 : extent;
}

// Draws the text with its box's top-left corner at (left, top), in screen coordinates.
void Draw(long left, long top, std::string_view text) {
  const State& s = state();
  const Canvas canvas(ClipRect());
  const Rect& clip = canvas.clip;
  if (clip.Empty()) return;
  uint8_t colour = uint8_t(s.colour);
  const long size = s.textSize, cell = font::kGlyphWidth * size;
  const bool vertical = s.textDirection != 0;
  const long length = cell * long(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = font::Glyph(static_cast<unsigned char>(text[i]));
    const long cellLeft = left + long(i) * cell;
    if (size == 1 && !vertical && clip.Contains(cellLeft, top) &&
        clip.Contains(cellLeft + 7, top + 7)) {
      // The common case: a whole glyph inside the clip, written row by row.
      for (int row = 0; row < font::kGlyphHeight; ++row) {
        uint8_t* p = canvas.pixels + (top + row) * canvas.width + cellLeft;
        for (int col = 0; col < font::kGlyphWidth; ++col)
          if (glyph[row] & (0x80 >> col)) p[col] = colour;
      }
      continue;
    }
    for (int row = 0; row < font::kGlyphHeight; ++row) {
      for (int col = 0; col < font::kGlyphWidth; ++col) {
        if (!(glyph[row] & (0x80 >> col))) continue;
        // Vertical text reads upwards: each glyph turned a quarter left, the first at the
        // bottom.
        long x = vertical ? left + row * size : left + long(i) * cell + col * size;
        long y = vertical ? top + length - long(i + 1) * cell + (7 - col) * size
                          : top + row * size;
        for (long dy = 0; dy < size; ++dy) canvas.Span(x, x + size - 1, y + dy, colour);
      }
    }
  }
  video::adapter().Touch();
}

}  // namespace

void SetTextJustify(int horiz, int vert) {
  if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) return;
  state().horiz = horiz;
  state().vert = vert;
}

void SetTextStyle(int /*font*/, int direction, int size) {
  state().textDirection = direction == 1 ? 1 : 0;
  state().textSize = std::clamp(size, 1, kMaxTextSize);
}

int TextWidth(std::string_view text) {
  return font::kGlyphWidth * state().textSize * int(text.size());
}

int TextHeight(std::string_view /*text*/) { return font::kGlyphHeight * state().textSize; }

// Horizontal text: the point is the box's left edge, middle or right edge, and its top,
// middle or bottom (the box spans x - width .. x - 1 when right-justified). Vertical text:
// horizontal justification places the glyphs' height across x, vertical justification
// the text's length along y.
void OutTextXY(int x, int y, std::string_view text) {
  if (!Active() || text.empty()) return;
  const State& s = state();
  long along = TextWidth(text), across = TextHeight(text);
  long w = s.textDirection ? across : along, h = s.textDirection ? along : across;
  long left = ScreenX(x) - Justify(s.horiz, kLeftText, kCenterText, w);
  long top = ScreenY(y) - Justify(s.vert, kTopText, kVertCenterText, h);
  Draw(left, top, text);
}

void OutText(std::string_view text) {
  State& s = state();
  OutTextXY(s.x, s.y, text);
  if (s.horiz == kLeftText && s.textDirection == 0) s.x += TextWidth(text);
}

}  // namespace graph
