// Lines, rectangles and the current position.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/state.h"

namespace graph {

using namespace detail;

namespace {

uint16_t Pattern(const LineSettings& l) {
  switch (l.style) {
    case kDottedLine: return 0xCCCC;
    case kCenterLine: return 0xFC78;
    case kDashedLine: return 0xF8F8;
    case kUserLine: return l.pattern;
    default: return 0xFFFF;
  }
}

struct Segment {
  long x1, y1, x2, y2;
};

// Draws segments in the current line settings, colour and write mode. In XOR mode a pixel
// that several segments share (the corners of a rectangle) is flipped once, so drawing the
// same figure twice always gives the screen back.
void DrawSegments(const Segment* segments, int count) {
  const State& s = state();
  const Canvas canvas(ClipRect());
  const Rect& clip = canvas.clip;
  if (clip.Empty()) return;
  uint8_t colour = uint8_t(s.colour);
  uint16_t pattern = Pattern(s.line);
  if (s.writeMode != kXorPut || count == 1) {
    bool xorMode = s.writeMode == kXorPut;
    for (int i = 0; i < count; ++i) {
      const Segment& g = segments[i];
      ForEachLinePixel(g.x1, g.y1, g.x2, g.y2, clip, s.line.thickness, pattern,
                       [&](long x, long y) { canvas.Plot(x, y, colour, xorMode); });
    }
  } else {
    // Flip a pixel the first time a segment reaches it; the marks cover the figure's box.
    int spread = s.line.thickness == kThickWidth ? 1 : 0;
    Rect box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int i = 0; i < count; ++i) {
      const Segment& g = segments[i];
      box.x1 = std::min({box.x1, g.x1 - spread, g.x2 - spread});
      box.y1 = std::min({box.y1, g.y1 - spread, g.y2 - spread});
      box.x2 = std::max({box.x2, g.x1 + spread, g.x2 + spread});
      box.y2 = std::max({box.y2, g.y1 + spread, g.y2 + spread});
    }
    box = {std::max(box.x1, clip.x1), std::max(box.y1, clip.y1), std::min(box.x2, clip.x2),
           std::min(box.y2, clip.y2)};
    if (box.Empty()) return;
    const Canvas inBox(box);
    long w = box.x2 - box.x1 + 1;
    std::vector<bool> flipped(std::size_t(w * (box.y2 - box.y1 + 1)));
    for (int i = 0; i < count; ++i) {
      const Segment& g = segments[i];
      ForEachLinePixel(g.x1, g.y1, g.x2, g.y2, box, s.line.thickness, pattern,
                       [&](long x, long y) {
                         auto mark = flipped[(y - box.y1) * w + (x - box.x1)];
                         if (mark) return;
                         mark = true;
                         inBox.Plot(x, y, colour, true);
                       });
    }
  }
  video::adapter().Touch();
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  if (!Active()) return;
  Segment g{ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2)};
  DrawSegments(&g, 1);
}

bool LineCovers(int x1, int y1, int x2, int y2, int thickness, int x, int y) {
  // Clipped to the one pixel, the walk visits at most one step of the line.
  bool covered = false;
  ForEachLinePixel(x1, y1, x2, y2, Rect{x, y, x, y}, thickness, 0xFFFF,
                   [&covered](long, long) { covered = true; });
  return covered;
}

void Rectangle(int x1, int y1, int x2, int y2) {
  if (!Active()) return;
  long l = ScreenX(x1), t = ScreenY(y1), r = ScreenX(x2), b = ScreenY(y2);
  const Segment sides[4] = {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
  DrawSegments(sides, 4);
}

void MoveTo(int x, int y) {
  state().x = x;
  state().y = y;
}

void LineTo(int x, int y) {
  Line(state().x, state().y, x, y);
  MoveTo(x, y);
}

int GetX() { return state().x; }
int GetY() { return state().y; }

}  // namespace graph
