// An image of colour indices with its palette, and the few drawing operations the
// suite's pictures are made of. Everything drawn is clipped to the image.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pictures {

struct Rgb {  // 0..255 each, as PCX files hold them
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// The standard 16 colours (0 black ... 15 white) in the values that the EGA and VGA
// 16-colour modes show for their power-on palette: components 0, 85, 170, 255, brown
// (170, 85, 0) as colour 6.
const std::array<Rgb, 16>& StandardColours();

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Angles are degrees counter-clockwise from 3 o'clock, y growing downwards on the image.
Point PointOnCircle(int cx, int cy, int radius, double degrees);

class IndexedImage {
 public:
  // Width and height of at least 1 (smaller values are taken as 1). The palette starts
  // with the standard colours, black beyond them.
  IndexedImage(int width, int height, uint8_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  // Row by row, one colour index a pixel.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint8_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Palette palette;

  void Set(int x, int y, uint8_t colour);  // ignored outside the image
  void Fill(uint8_t colour);
  // Corners in any order, both included.
  void FillRect(int x1, int y1, int x2, int y2, uint8_t colour);
  void Rectangle(int x1, int y1, int x2, int y2, uint8_t colour);
  // Both end points drawn.
  void Line(int x1, int y1, int x2, int y2, uint8_t colour);
  void Circle(int cx, int cy, int radius, uint8_t colour);
  // The points within radius of the centre (a radius of 0 is the centre alone).
  void FillDisc(int cx, int cy, int radius, uint8_t colour);
  // The points of the disc whose direction from the centre lies between the two angles,
  // going counter-clockwise from startDegrees to endDegrees (an end below the start goes
  // round through 0; a sweep of 360 or more is the whole disc). The centre belongs to it.
  void FillSector(int cx, int cy, int radius, double startDegrees, double endDegrees,
                  uint8_t colour);
  // Copies another image with its top-left corner at (x, y).
  void Paste(const IndexedImage& source, int x, int y);

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace pictures
