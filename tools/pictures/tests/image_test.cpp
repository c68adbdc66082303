/*
 * Checks the drawing calls of IndexedImage by the pixels they leave behind. A typical test draws
 * on a fresh image in a colour that differs from the background, gathers the places of that colour
 * with PointsOf, and compares them with a worked-out set or a geometric rule such as distance or
 * symmetry. The comparison is between sets, so the order in which a call visits its pixels does
 * not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tools/pictures/indexed_image.h"

namespace pictures {
namespace {

using Points = std::set<std::pair<int, int>>;

// Scans the image's own area, so the result tells nothing of writes outside it.
Points PointsOf(const IndexedImage& image, uint8_t colour) {
  Points out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.At(x, y) == colour) out.insert({x, y});
  return out;
}

TEST(IndexedImage, StartsFilledWithTheStandardPalette) {
  IndexedImage image(3, 2, 7);
  EXPECT_EQ(PointsOf(image, 7).size(), 6u);
  EXPECT_EQ(image.palette[6], (Rgb{170, 85, 0}));
  EXPECT_EQ(image.palette[15], (Rgb{255, 255, 255}));
  // Entry 16 is the first one past the sixteen standard colours and is expected to be a default
  // Rgb.
  EXPECT_EQ(image.palette[16], (Rgb{}));
  // A width or height of zero or less is expected to become 1, so an image has at least one pixel.
  IndexedImage tiny(0, -4);
  EXPECT_EQ(tiny.width(), 1);
  EXPECT_EQ(tiny.height(), 1);
}

TEST(IndexedImage, FillRectTakesCornersInAnyOrderAndClips) {
  IndexedImage image(10, 8);
  image.FillRect(12, 6, 7, -3, 4);  // x 7..9, y 0..6 on the image
  // Three columns by seven rows: 21 points.
  Points expected;
  for (int y = 0; y <= 6; ++y)
    for (int x = 7; x <= 9; ++x) expected.insert({x, y});
  EXPECT_EQ(PointsOf(image, 4), expected);
}

TEST(IndexedImage, RectangleIsTheOutlineOnly) {
  IndexedImage image(6, 6);
  image.Rectangle(1, 1, 4, 3, 2);
  // A 4 x 3 box has 12 pixels; the two inside, (2, 2) and (3, 2), must stay out, which leaves
  // these ten.
  Points expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2},
                     {1, 3}, {2, 3}, {3, 3}, {4, 3}};
  EXPECT_EQ(PointsOf(image, 2), expected);
}

TEST(IndexedImage, LinesDrawBothEnds) {
  struct Case { int x1, y1, x2, y2; Points expected; };
  // The cases cover a level line, an upright one drawn from the bottom up, both diagonals, and a
  // line of no length, which still marks its one point.
  const Case cases[] = {
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {2, 3, 2, 1, {{2, 1}, {2, 2}, {2, 3}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {1, 1, 1, 1, {{1, 1}}},
  };
  for (const Case& c : cases) {
    IndexedImage image(6, 6);
    image.Line(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(PointsOf(image, 9), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST(IndexedImage, ShallowLinesHaveOnePixelPerColumn) {
  IndexedImage image(12, 6);
  // Ten columns across but four rows down, drawn from right to left: x is the long axis, so
  // columns 0 to 10 give 11 pixels.
  image.Line(10, 0, 0, 4, 9);
  const Points got = PointsOf(image, 9);
  EXPECT_EQ(got.size(), 11u);
  EXPECT_TRUE(got.count({10, 0}) && got.count({0, 4}));
  for (int x = 0; x <= 10; ++x) {
    int inColumn = 0;
    for (auto [px, py] : got) inColumn += px == x;
    EXPECT_EQ(inColumn, 1) << "column " << x;
  }
}

TEST(IndexedImage, DiscIsSymmetricAndWithinItsRadius) {
  IndexedImage image(21, 21);
  image.FillDisc(10, 10, 6, 1);
  const Points disc = PointsOf(image, 1);
  for (auto [x, y] : disc) {
    const int dx = x - 10, dy = y - 10;
    // The bound r x (r + 1) = 42 lies between 6 squared (36) and 6.5 squared (42.25), so a pixel
    // may reach up to half a pixel past the radius.
    EXPECT_LE(dx * dx + dy * dy, 6 * 7) << x << "," << y;
    // Mirroring left to right and swapping dx with dy generate the eight symmetries of the circle
    // between them, so testing these two for each point is enough.
    EXPECT_TRUE(disc.count({10 - dx, 10 + dy}) && disc.count({10 + dy, 10 + dx}))
        << x << "," << y;
  }
  // The four tips of the radius are in, the corners of the square around it are not.
  for (auto p : Points{{4, 10}, {16, 10}, {10, 4}, {10, 16}}) EXPECT_TRUE(disc.count(p));
  // The nearest of these, (5, 5), has 25 + 25 = 50, which is over the limit of 42.
  for (auto p : Points{{4, 4}, {16, 16}, {5, 5}}) EXPECT_FALSE(disc.count(p));
  IndexedImage dot(3, 3);
  dot.FillDisc(1, 1, 0, 5);
  EXPECT_EQ(PointsOf(dot, 5), (Points{{1, 1}}));
}

TEST(IndexedImage, SectorsCoverTheirQuartersAndTogetherTheDisc) {
  // Quarters counter-clockwise from 3 o'clock: 0-90 is the upper right (y grows down).
  struct Case { double from, to; int sx, sy; };
  // The fifth case is the fourth one with negative angles: -90 to 0 must land in the same quarter
  // as 270 to 360.
  const Case quarters[] = {{0, 90, 1, -1}, {90, 180, -1, -1}, {180, 270, -1, 1},
                           {270, 360, 1, 1}, {-90, 0, 1, 1}};
  IndexedImage whole(31, 31);
  whole.FillDisc(15, 15, 12, 3);
  for (const Case& c : quarters) {
    IndexedImage image(31, 31);
    image.FillSector(15, 15, 12, c.from, c.to, 3);
    for (auto [x, y] : PointsOf(image, 3)) {
      const int dx = x - 15, dy = y - 15;
      // Zero is allowed because pixels on an axis may belong to both quarters that meet there.
      EXPECT_TRUE(dx * c.sx >= 0 && dy * c.sy >= 0) << c.from << "-" << c.to << " at " << x << "," << y;
      EXPECT_EQ(whole.At(x, y), 3) << c.from << "-" << c.to;
    }
    // A point well inside the quarter is in it.
    EXPECT_EQ(image.At(15 + 6 * c.sx, 15 + 6 * c.sy), 3) << c.from << "-" << c.to;
  }
  // Two sectors that meet leave no gap; a sweep going round through 0 is one piece.
  IndexedImage halves(31, 31);
  halves.FillSector(15, 15, 12, 90, 270, 3);
  halves.FillSector(15, 15, 12, 270, 90, 3);
  // Equality with the whole disc catches a gap along the seam as well as a stray pixel outside.
  EXPECT_EQ(PointsOf(halves, 3), PointsOf(whole, 3));
}

TEST(IndexedImage, PointOnCircleGoesCounterClockwiseFromThreeOclock) {
  EXPECT_EQ(PointOnCircle(10, 10, 5, 0), (Point{15, 10}));
  // With y growing downwards, a quarter turn counter-clockwise goes up the screen, from y = 10 to
  // y = 5.
  EXPECT_EQ(PointOnCircle(10, 10, 5, 90), (Point{10, 5}));
  EXPECT_EQ(PointOnCircle(10, 10, 5, 180), (Point{5, 10}));
  EXPECT_EQ(PointOnCircle(10, 10, 5, 270), (Point{10, 15}));
}

TEST(IndexedImage, CircleIsTheRimOnly) {
  IndexedImage image(21, 21);
  image.Circle(10, 10, 7, 4);
  const Points rim = PointsOf(image, 4);
  for (auto [x, y] : rim) {
    const int d2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
    // The rim may stray one pixel to either side of radius 7: squared distances run from 36 to 64.
    EXPECT_GE(d2, 6 * 6) << x << "," << y;
    EXPECT_LE(d2, 8 * 8) << x << "," << y;
  }
  for (auto p : Points{{3, 10}, {17, 10}, {10, 3}, {10, 17}}) EXPECT_TRUE(rim.count(p));
}

TEST(IndexedImage, PasteCopiesAndClips) {
  IndexedImage small(3, 2);
  small.Set(0, 0, 1);
  small.Set(2, 1, 2);
  IndexedImage image(4, 4, 9);
  image.Paste(small, 2, 3);  // only the top row lands
  EXPECT_EQ(image.At(2, 3), 1);
  // Index 0 is copied like other colours and replaces the 9 here; it does not count as
  // transparent.
  EXPECT_EQ(image.At(3, 3), 0);
  // Two of the 16 pixels were pasted over, at (2, 3) and (3, 3), so 14 keep the background.
  EXPECT_EQ(PointsOf(image, 9).size(), 14u);
  // Points just outside the image must be ignored and leave its pixels as they were.
  image.Set(-1, 0, 5);
  image.Set(4, 4, 5);
  EXPECT_TRUE(PointsOf(image, 5).empty());
}

}  // namespace
}  // namespace pictures
