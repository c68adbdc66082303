// Inside the graphics library: its drawing state and the helpers every operation shares.
// Not for use outside platform/graph.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/graph/graph.h"
#include "platform/video/adapter.h"

namespace graph::detail {

// An inclusive rectangle of screen pixels; empty when x1 > x2 or y1 > y2.
struct Rect {
  long x1, y1, x2, y2;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(long x, long y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

struct State {
  bool active = false;
  ViewPort viewPort{0, 0, 0, 0, true};
  int colour = 15;
  int fillPattern = kSolidFill;
  int fillColour = 15;
  LineSettings line{kSolidLine, 0xFFFF, kNormWidth};
  int writeMode = kCopyPut;
  int x = 0, y = 0;  // current position, viewport-relative
  int horiz = kLeftText, vert = kTopText;
  int textDirection = 0, textSize = 1;
};
State& state();

// Where drawing may go: the screen, narrowed to the viewport when clipping is on. Empty
// when graphics are not active, so every operation is then a no-op.
Rect ClipRect();
// The screen itself (GetImage reads outside the viewport).
Rect ScreenRect();

// Viewport-relative to screen coordinates; long so that no int argument overflows.
inline long ScreenX(int x) { return long(state().viewPort.x1) + x; }
inline long ScreenY(int y) { return long(state().viewPort.y1) + y; }

// The bits a colour index keeps in the current mode.
inline uint8_t ColourMask() { return video::adapter().PixelMask(); }
// The colour bars and discs are filled with.
uint8_t FillColour();

// Writes one pixel inside `clip` in copy or XOR mode. Pre: clip lies within the screen.
inline void Plot(const Rect& clip, long x, long y, uint8_t colour, bool xorMode) {
  if (!clip.Contains(x, y)) return;
  uint8_t& p = video::adapter().pixels()[y * video::adapter().width() + x];
  p = xorMode ? uint8_t(p ^ colour) : colour;
}

// Fills the inclusive span x1..x2 of row y, clipped.
void FillSpan(const Rect& clip, long x1, long x2, long y, uint8_t colour);

// Calls plot(x, y) for every pixel of the line (x1, y1)-(x2, y2) in screen coordinates
// that lies in `clip` and is set in `pattern` (bit 15 first, counted from the first end).
// The pixels do not depend on which end comes first. Thickness 3 adds the pixels beside
// each one across the line's main direction. Cost: bounded by the clip's size, whatever
// the coordinates.
template <class PlotFn>
void ForEachLinePixel(long x1, long y1, long x2, long y2, const Rect& clip, int thickness,
                      uint16_t pattern, PlotFn plot) {
  if (clip.Empty()) return;
  // Walk along the main axis a, from the smaller end so that both directions give the same
  // pixels; the other coordinate b is the nearest to the true line, halves rounded up.
  bool steep = (y2 > y1 ? y2 - y1 : y1 - y2) > (x2 > x1 ? x2 - x1 : x1 - x2);
  long a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
  long a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
  bool reversed = a1 > a2;
  if (reversed) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const __int128 n = __int128(a2) - a1;
  const __int128 d = b2 > b1 ? __int128(b2) - b1 : __int128(b1) - b2;
  const long step = b2 >= b1 ? 1 : -1;
  long aMin = steep ? clip.y1 : clip.x1, aMax = steep ? clip.y2 : clip.x2;
  long bMin = steep ? clip.x1 : clip.y1, bMax = steep ? clip.x2 : clip.y2;
  long first = std::max(a1, aMin), last = std::min(a2, aMax);
  int spread = thickness == kThickWidth ? 1 : 0;
  for (long a = first; a <= last; ++a) {
    __int128 k = __int128(a) - a1;
    long fromStart = long(reversed ? n - k : k);
    if (!(pattern & (0x8000u >> (fromStart & 15)))) continue;
    long b = b1 + (n == 0 ? 0 : step * long((2 * k * d + n) / (2 * n)));
    for (long o = b - spread; o <= b + spread; ++o) {
      if (o < bMin || o > bMax) continue;
      if (steep) plot(o, a);
      else plot(a, o);
    }
  }
}

}  // namespace graph::detail
