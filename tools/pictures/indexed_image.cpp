/*
 * Implements drawing on a row-by-row array of colour indices. Outlines, sectors and pasted images
 * reach the pixels through Set, which drops points outside the image, while FillRect clips its
 * corners once and writes directly. Drawing replaces what was there, so the order of calls decides
 * what stays visible. The palette is filled on construction and no drawing operation changes it.
 */
#include "tools/pictures/indexed_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pictures {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Inside the disc of this radius: a little beyond r² so that the rim is round, not pointed.
bool InDisc(long dx, long dy, long radius) {
  // For radius 4 the limit is 20 instead of 16, so (4, 2) counts as inside and the rim's end is
  // five pixels wide instead of one.
  return dx * dx + dy * dy <= radius * radius + radius;
}

}  // namespace

const std::array<Rgb, 16>& StandardColours() {
  static const std::array<Rgb, 16> colours = {{
      {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
      {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
      {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
      {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
  }};
  return colours;
}

Point PointOnCircle(int cx, int cy, int radius, double degrees) {
  double a = degrees * kPi / 180.0;
  // The sine is subtracted because y grows downwards: 90 degrees gives (cx, cy - radius).
  return {cx + int(std::lround(radius * std::cos(a))), cy - int(std::lround(radius * std::sin(a)))};
}

// The pixel count uses the clamped members, so width_ and height_ must stay declared before
// pixels_.
IndexedImage::IndexedImage(int width, int height, uint8_t fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(std::size_t(width_) * height_, fill) {
  palette.fill(Rgb{});
  std::copy(StandardColours().begin(), StandardColours().end(), palette.begin());
}

void IndexedImage::Set(int x, int y, uint8_t colour) {
  if (Contains(x, y)) pixels_[std::size_t(y) * width_ + x] = colour;
}

void IndexedImage::Fill(uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void IndexedImage::FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  // A rectangle wholly outside ends up with left > right or top > bottom and draws nothing:
  // columns 70 to 80 on a width of 64 become 70 to 63.
  int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), width_ - 1);
  int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height_ - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) pixels_[std::size_t(y) * width_ + x] = colour;
}

void IndexedImage::Rectangle(int x1, int y1, int x2, int y2, uint8_t colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x2, y1, x2, y2, colour);
  Line(x2, y2, x1, y2, colour);
  Line(x1, y2, x1, y1, colour);
}

// Bresenham's algorithm for all directions, with dy held negative. From (0, 0) to (3, 1) it sets
// (0, 0), (1, 0), (2, 1) and (3, 1).
void IndexedImage::Line(int x1, int y1, int x2, int y2, uint8_t colour) {
  long dx = std::labs(long(x2) - x1), dy = -std::labs(long(y2) - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long err = dx + dy;
  long x = x1, y = y1;
  for (;;) {
    Set(int(x), int(y), colour);
    if (x == x2 && y == y2) break;
    // Taken before either step, so that both tests judge the same error; when both pass, the move
    // is diagonal.
    long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void IndexedImage::Circle(int cx, int cy, int radius, uint8_t colour) {
  // Midpoint circle, one eighth mirrored eight ways.
  long x = 0, y = radius, d = 1 - radius;
  while (x <= y) {
    const long pts[8][2] = {{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
    for (auto& p : pts) Set(int(cx + p[0]), int(cy + p[1]), colour);
    // The sign of d tells whether y stays or drops. Radius 4 visits (0, 4), (1, 4), (2, 3) and (3,
    // 3).
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

void IndexedImage::FillDisc(int cx, int cy, int radius, uint8_t colour) {
  FillSector(cx, cy, radius, 0, 360, colour);
}

void IndexedImage::FillSector(int cx, int cy, int radius, double startDegrees,
                              double endDegrees, uint8_t colour) {
  if (radius < 0) return;
  double sweep = endDegrees - startDegrees;
  // Decided before the reduction below, which would turn a sweep of 360 into 0.
  const bool whole = sweep >= 360 || sweep <= -360;
  double start = std::fmod(startDegrees, 360.0);
  if (start < 0) start += 360;
  sweep = std::fmod(sweep, 360.0);
  // From 350 to 10 the sweep is -340, which becomes 20 and passes through 0.
  if (sweep < 0) sweep += 360;
  constexpr double kSlack = 1e-9;  // a point exactly on a boundary belongs to the sector
  for (long dy = -radius; dy <= radius; ++dy) {
    for (long dx = -radius; dx <= radius; ++dx) {
      if (!InDisc(dx, dy, radius)) continue;
      // The centre has no direction, so it skips the angle test.
      if (!whole && (dx != 0 || dy != 0)) {
        double a = std::atan2(double(-dy), double(dx)) * 180.0 / kPi;
        double from = std::fmod(a - start + 720.0, 360.0);  // 0 <= from < 360
        // The second condition keeps points that rounding places just before the start, where the
        // angle comes out near 360 instead of 0.
        if (from > sweep + kSlack && from < 360 - kSlack) continue;
      }
      Set(int(cx + dx), int(cy + dy), colour);
    }
  }
}

void IndexedImage::Paste(const IndexedImage& source, int x, int y) {
  // Every index is copied, 0 included, with no transparent colour; the palette of the source is
  // not taken over.
  for (int sy = 0; sy < source.height(); ++sy)
    for (int sx = 0; sx < source.width(); ++sx) Set(x + sx, y + sy, source.At(sx, sy));
}

}  // namespace pictures
