// Arcs, circles, pie slices and filled ellipses. Round in pixels (no aspect correction);
// always drawn in copy mode, as the write mode is for lines only.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/state.h"

namespace graph {

using namespace detail;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Larger radii are taken as this one: the work stays bounded and the numbers whole.
constexpr long kMaxRadius = 32767;

long Radius(int r) { return std::min<long>(r, kMaxRadius); }

// Calls f(x, y) for the outline points of the quarter ellipse x, y >= 0, from (0, ry) to
// (rx, 0), by the midpoint method (every step moves one pixel, so the outline is closed).
template <class F>
void QuarterEllipse(long rx, long ry, F f) {
  if (rx == 0 || ry == 0) {
    for (long x = 0; x <= rx; ++x) f(x, 0L);
    for (long y = 1; y <= ry; ++y) f(0L, y);
    return;
  }
  if (rx == ry) {
    // A circle: one eighth mirrored on the diagonal, so that it is symmetric there too.
    long x = 0, y = rx;
    long long d = 1 - rx;
    while (x <= y) {
      f(x, y);
      f(y, x);
      if (d < 0) {
        d += 2LL * x + 3;
      } else {
        d += 2LL * (x - y) + 5;
        --y;
      }
      ++x;
    }
    return;
  }
  const long long rx2 = 1LL * rx * rx, ry2 = 1LL * ry * ry;
  long x = 0, y = ry;
  long long px = 0, py = 2 * rx2 * y;
  // Decision values are kept four times their usual size, so that they stay whole.
  long long p = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (px < py) {
    f(x, y);
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += 4 * (ry2 + px);
    } else {
      --y;
      py -= 2 * rx2;
      p += 4 * (ry2 + px - py);
    }
  }
  p = ry2 * (2LL * x + 1) * (2LL * x + 1) + 4 * rx2 * (y - 1LL) * (y - 1LL) - 4 * rx2 * ry2;
  while (y >= 0) {
    f(x, y);
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += 4 * (rx2 - py);
    } else {
      ++x;
      px += 2 * ry2;
      p += 4 * (rx2 - py + px);
    }
  }
}

// Angles in degrees, counter-clockwise from 3 o'clock. An end below the start goes round
// through 0; a difference of 360 or more is the whole turn.
struct Sweep {
  double start = 0, end = 360;
  bool full = true;

  Sweep(int startAngle, int endAngle) {
    long span = long(endAngle) - startAngle;
    if (span >= 360 || span <= -360) return;
    full = false;
    start = double(((startAngle % 360) + 360) % 360);
    end = start + double(((span % 360) + 360) % 360);
  }

  bool Contains(long dx, long dy) const {
    if (full) return true;
    if (dx == 0 && dy == 0) return true;
    double a = std::atan2(double(-dy), double(dx)) * 180.0 / kPi;
    if (a < 0) a += 360.0;
    constexpr double kSlack = 1e-9;  // a point exactly on a boundary angle belongs to it
    return (a >= start - kSlack && a <= end + kSlack) ||
           (a + 360.0 >= start - kSlack && a + 360.0 <= end + kSlack);
  }
};

// The outline, in the drawing colour; thick outlines widen each point by one pixel.
void Outline(long cx, long cy, long rx, long ry, const Sweep& sweep) {
  const Canvas canvas(ClipRect());
  uint8_t colour = uint8_t(state().colour);
  bool thick = state().line.thickness == kThickWidth;
  auto point = [&](long dx, long dy) {
    if (!sweep.Contains(dx, dy)) return;
    long x = cx + dx, y = cy + dy;
    canvas.Plot(x, y, colour, false);
    if (thick) {
      canvas.Plot(x - 1, y, colour, false);
      canvas.Plot(x + 1, y, colour, false);
      canvas.Plot(x, y - 1, colour, false);
      canvas.Plot(x, y + 1, colour, false);
    }
  };
  QuarterEllipse(rx, ry, [&](long x, long y) {
    point(x, y);
    point(-x, y);
    point(x, -y);
    point(-x, -y);
  });
}

// Fills the inside of the ellipse (its outline included) within the sweep.
void Fill(long cx, long cy, long rx, long ry, const Sweep& sweep) {
  std::vector<long> halfWidth(std::size_t(ry) + 1, 0);
  QuarterEllipse(rx, ry, [&](long x, long y) { halfWidth[y] = std::max(halfWidth[y], x); });
  const Canvas canvas(ClipRect());
  const Rect& clip = canvas.clip;
  uint8_t colour = FillColour();
  // Only the rows and columns inside the clip are visited.
  for (long dy = std::max(-ry, clip.y1 - cy), lastRow = std::min(ry, clip.y2 - cy);
       dy <= lastRow; ++dy) {
    long w = halfWidth[std::size_t(dy < 0 ? -dy : dy)];
    if (sweep.full) {
      canvas.Span(cx - w, cx + w, cy + dy, colour);
      continue;
    }
    for (long dx = std::max(-w, clip.x1 - cx), last = std::min(w, clip.x2 - cx); dx <= last; ++dx)
      if (sweep.Contains(dx, dy)) canvas.Plot(cx + dx, cy + dy, colour, false);
  }
}

}  // namespace

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
  if (!Active() || radius < 0) return;
  Outline(ScreenX(x), ScreenY(y), Radius(radius), Radius(radius), Sweep(startAngle, endAngle));
  video::adapter().Touch();
}

void Circle(int x, int y, int radius) { Arc(x, y, 0, 360, radius); }

void PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  if (!Active() || radius < 0) return;
  long cx = ScreenX(x), cy = ScreenY(y), r = Radius(radius);
  Sweep sweep(startAngle, endAngle);
  Fill(cx, cy, r, r, sweep);
  Outline(cx, cy, r, r, sweep);
  if (!sweep.full) {
    // The two radii, solid, from the centre to the ends of the arc.
    const Canvas canvas(ClipRect());
  const Rect& clip = canvas.clip;
    uint8_t colour = uint8_t(state().colour);
    for (double angle : {sweep.start, sweep.end}) {
      double rad = angle * kPi / 180.0;
      long ex = cx + std::lround(double(r) * std::cos(rad));
      long ey = cy - std::lround(double(r) * std::sin(rad));
      ForEachLinePixel(cx, cy, ex, ey, clip, state().line.thickness, 0xFFFF,
                       [&](long px, long py) { canvas.Plot(px, py, colour, false); });
    }
  }
  video::adapter().Touch();
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  if (!Active() || xRadius < 0 || yRadius < 0) return;
  long cx = ScreenX(x), cy = ScreenY(y);
  Sweep whole(0, 360);
  Fill(cx, cy, Radius(xRadius), Radius(yRadius), whole);
  Outline(cx, cy, Radius(xRadius), Radius(yRadius), whole);
  video::adapter().Touch();
}

}  // namespace graph
