// Inside the graphics library: its drawing state and the helpers every operation shares.
// Not for use outside platform/graph.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// The frame with the rectangle drawing may reach. Taken once per operation: byte stores
// may alias anything, so the frame's address is kept here rather than asked per pixel.
// Pre: clip lies within the screen (or is empty).
struct Canvas {
  Rect clip;
  uint8_t* pixels;
  long width;

  explicit Canvas(const Rect& r)
      : clip(r), pixels(video::adapter().pixels()), width(video::adapter().width()) {}

  // One pixel, in copy or XOR mode, when inside the clip.
  void Plot(long x, long y, uint8_t colour, bool xorMode) const {
    if (!clip.Contains(x, y)) return;
    uint8_t& p = pixels[y * width + x];
    p = xorMode ? uint8_t(p ^ colour) : colour;
  }

  // The inclusive span x1..x2 of row y, clipped.
  void Span(long x1, long x2, long y, uint8_t colour) const {
    if (y < clip.y1 || y > clip.y2) return;
    x1 = std::max(x1, clip.x1);
    x2 = std::min(x2, clip.x2);
    if (x1 <= x2) std::memset(pixels + y * width + x1, colour, std::size_t(x2 - x1 + 1));
  }
};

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
  if (first > last) return;
  // b(k) = b1 + step * floor((2kd + n) / 2n) for k steps from a1; from the first visible
  // step on, whole part and remainder are carried along (d <= n: at most one carry).
  const __int128 twoN = n == 0 ? 1 : 2 * n;
  const __int128 start = 2 * (__int128(first) - a1) * d + (n == 0 ? 0 : n);
  long b = b1 + step * long(start / twoN);
  long long rem = (long long)(start % twoN);
  const long long twoD = (long long)(2 * d), twoNn = (long long)twoN;
  const int spread = thickness == kThickWidth ? 1 : 0;
  long fromStart = long(reversed ? (__int128(a2) - first) : (__int128(first) - a1)) & 15;
  const long patternStep = reversed ? -1 : 1;
  for (long a = first;; ++a) {
    if (pattern & (0x8000u >> fromStart)) {
      for (long o = b - spread; o <= b + spread; ++o) {
        if (o < bMin || o > bMax) continue;
        if (steep) plot(o, a);
        else plot(a, o);
      }
    }
    if (a == last) break;
    fromStart = (fromStart + patternStep) & 15;
    rem += twoD;
    if (rem >= twoNn) {
      rem -= twoNn;
      b += step;
    }
  }
}

}  // namespace graph::detail
