// Lines, rectangles, arcs and discs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "platform/graph/graph.h"
#include "platform/graph/tests/screen.h"

namespace graph {
namespace {

using namespace testing_support;
using Lines = GraphTest;

struct Segment {
  int x1, y1, x2, y2;
};

std::ostream& operator<<(std::ostream& o, const Segment& s) {
  return o << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// These are flat, upright, diagonal, shallow and steep lines, a single point, and the screen from
// corner to corner. They stay within 0..639 and 0..479 because a clipped line would have fewer
// pixels than the tests below count.
const Segment kSegments[] = {
    {10, 10, 30, 10}, {10, 10, 10, 30}, {10, 10, 30, 30}, {30, 10, 10, 30}, {5, 5, 95, 12},
    {5, 40, 12, 140}, {100, 100, 0, 97}, {60, 60, 61, 200}, {7, 7, 7, 7},   {0, 0, 639, 479},
};

// The first two cases are one line from either end. At x = 2 its exact height is 0.5, and both
// directions must settle that tie on row 1, so the rounding cannot depend on which end comes
// first.
TEST_F(Lines, KnownLinesHaveTheirPixels) {
  struct Case {
    Segment s;
    Points pixels;
  } cases[] = {
      {{0, 0, 4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {{4, 1, 0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {{2, 0, 0, 3}, {{2, 0}, {1, 1}, {1, 2}, {0, 3}}},
      {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{3, 2, 3, 2}, {{3, 2}}},
      {{5, 1, 1, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
  };
  for (const Case& c : cases) {
    ClearViewPort();
    Line(c.s.x1, c.s.y1, c.s.x2, c.s.y2);
    EXPECT_EQ(PointsOf(15), c.pixels) << c.s << ": " << Show(PointsOf(15));
  }
}

// Every line: both ends, one pixel for each step along its main axis, each next to the
// one before, the same pixels whichever end comes first.
TEST_F(Lines, LinesJoinTheirEndsWithOnePixelAStep) {
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(testing::Message() << s);
    ClearViewPort();
    Line(s.x1, s.y1, s.x2, s.y2);
    Points forward = PointsOf(15);
    ClearViewPort();
    Line(s.x2, s.y2, s.x1, s.y1);
    EXPECT_EQ(PointsOf(15), forward);
    EXPECT_TRUE(forward.count({s.x1, s.y1}));
    EXPECT_TRUE(forward.count({s.x2, s.y2}));
    // The longer side sets the number of steps: (5,5)-(95,12) is 90 across and 7 down, hence 91
    // pixels with both ends.
    int steps = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    EXPECT_EQ(int(forward.size()), steps + 1);
    for (auto [x, y] : forward) {
      // Counts the drawn pixels among the eight around this one. A gap would leave the pixels
      // beside it with one neighbour instead of two.
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && forward.count({x + dx, y + dy})) ++neighbours;
      bool end = (x == s.x1 && y == s.y1) || (x == s.x2 && y == s.y2);
      // A single point has no neighbours, so the rule starts at one step.
      if (steps > 0) {
        EXPECT_GE(neighbours, end ? 1 : 2) << x << "," << y;
      }
    }
  }
}

// Flat and 45 degree lines grow one row up and one down, steep ones a column left and right.
// Neither gets longer: the first bar still ends at x = 20.
TEST_F(Lines, ThickLinesAddAPixelEachSideAcrossTheirDirection) {
  SetLineStyle(kSolidLine, 0, kThickWidth);
  Line(10, 10, 20, 10);
  EXPECT_TRUE(FrameIs([](int x, int y) { return x >= 10 && x <= 20 && y >= 9 && y <= 11 ? 15 : 0; }));
  ClearViewPort();
  Line(50, 30, 50, 20);
  EXPECT_TRUE(FrameIs([](int x, int y) { return x >= 49 && x <= 51 && y >= 20 && y <= 30 ? 15 : 0; }));
  ClearViewPort();
  Line(100, 100, 105, 105);  // 45 degrees: above and below
  Points expected;
  for (int i = 0; i <= 5; ++i)
    for (int o = -1; o <= 1; ++o) expected.insert({100 + i, 100 + i + o});
  EXPECT_EQ(PointsOf(15), expected) << Show(PointsOf(15));
  ClearViewPort();
  Line(200, 100, 202, 110);  // steep: left and right
  Points thin;
  // A thin copy 100 pixels to the right serves as the reference. The thick line stays on the
  // screen, which is why the next loop keeps only x >= 300 and shifts those points back.
  SetLineStyle(kSolidLine, 0, kNormWidth);
  Line(300, 100, 302, 110);
  for (auto [x, y] : PointsOf(15))
    if (x >= 300) thin.insert({x - 100, y});
  for (auto [x, y] : thin)
    for (int o = -1; o <= 1; ++o) EXPECT_EQ(GetPixel(x + o, y), 15) << x + o << "," << y;
  // Ten steps down give 11 thin pixels, one a row, so the thick line's three columns cannot
  // overlap: 33 + 11 = 44.
  EXPECT_EQ(PointsOf(15).size(), thin.size() * 4);  // three thick, one thin
}

// A hit test must agree with the drawing pixel for pixel, around the ends too.
TEST_F(Lines, LineCoversExactlyThePixelsLineDraws) {
  for (int thickness : {kNormWidth, kThickWidth}) {
    // Line takes the thickness from this setting, LineCovers as an argument, so both must get the
    // same value.
    SetLineStyle(kSolidLine, 0, thickness);
    for (const Segment& s : kSegments) {
      SCOPED_TRACE(testing::Message() << s << " thickness " << thickness);
      ClearViewPort();
      Line(s.x1, s.y1, s.x2, s.y2);
      Points drawn = PointsOf(15);
      int mismatches = 0;
      // The search goes 3 pixels past the line's box, more than the one pixel a thick line adds,
      // so that a hit test running on past an end is noticed. It stops at the screen's edges,
      // where drawing stops too.
      int top = std::max(std::min(s.y1, s.y2) - 3, 0), bottom = std::min(std::max(s.y1, s.y2) + 3, 479);
      int left = std::max(std::min(s.x1, s.x2) - 3, 0), right = std::min(std::max(s.x1, s.x2) + 3, 639);
      // Each disagreement raises the count, but only the first five are printed. The increment
      // stands after the && so that agreeing pixels leave it alone.
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
          if (LineCovers(s.x1, s.y1, s.x2, s.y2, thickness, x, y) != (drawn.count({x, y}) != 0) &&
              ++mismatches <= 5)
            ADD_FAILURE() << "pixel " << x << "," << y;
      EXPECT_EQ(mismatches, 0);
    }
  }
}

TEST_F(Lines, StylesFollowTheirPatternFromTheFirstEnd) {
  struct Case {
    int style;
    uint16_t pattern;  // expected, bit 15 first
    uint16_t user;
  } cases[] = {
      {kSolidLine, 0xFFFF, 0},      {kDottedLine, 0xCCCC, 0},
      {kCenterLine, 0xFC78, 0},     {kDashedLine, 0xF8F8, 0},
      {kUserLine, 0x8001, 0x8001},  {kUserLine, 0x0000, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " pattern " << std::hex << c.pattern);
    SetLineStyle(c.style, c.user, kNormWidth);
    for (bool reversed : {false, true}) {
      ClearViewPort();
      if (reversed) {
        Line(139, 5, 100, 5);
      } else {
        Line(100, 5, 139, 5);
      }
      // Forty steps run through the 16 bits two and a half times. With 0xCCCC, steps 0 and 1 are
      // on, 2 and 3 off. Pixel 139 is step 39 when drawn from x = 100, the pattern's eighth bit,
      // and off; reversed it is step 0 and on. A pattern tied to x would fail here.
      for (int i = 0; i < 40; ++i) {
        int x = reversed ? 139 - i : 100 + i;
        bool on = c.pattern & (0x8000 >> (i % 16));
        EXPECT_EQ(GetPixel(x, 5), on ? 15 : 0) << "step " << i << (reversed ? " reversed" : "");
      }
    }
  }
  // Steep lines count their steps down the rows.
  SetLineStyle(kDottedLine, 0, kThickWidth);
  ClearViewPort();
  Line(300, 10, 300, 25);
  for (int i = 0; i < 16; ++i)
    for (int x = 299; x <= 301; ++x) EXPECT_EQ(GetPixel(x, 10 + i), (0xCCCC >> (15 - i)) & 1 ? 15 : 0) << i;
}

TEST_F(Lines, LinesAreClippedToTheViewport) {
  SetViewPort(100, 100, 199, 149, true);
  SetColor(6);
  Line(-50, 25, 300, 25);      // across
  Line(50, -1000, 50, 1000);   // down
  // The ends lie 4000000000 apart, more than a 32-bit int holds, so subtracting them as plain ints
  // would overflow.
  Line(-2000000000, 10, 2000000000, 10);  // far beyond: still quick, still right
  EXPECT_TRUE(FrameIs([](int x, int y) {
    bool across = y == 125 || y == 110;
    bool down = x == 150;
    return x >= 100 && x <= 199 && y >= 100 && y <= 149 && (across || down) ? 6 : 0;
  }));
  ClearViewPort();
  // The line enters at viewport (0,0), which is screen (100,100), and leaves through the bottom
  // row at (149,149), after 50 pixels.
  Line(-100, -100, 200, 200);  // a diagonal entering at a corner
  Points expected;
  for (int i = 0; i <= 49; ++i) expected.insert({100 + i, 100 + i});
  EXPECT_EQ(PointsOf(6), expected) << Show(PointsOf(6));
}

TEST_F(Lines, XorFlipsTheLineAndTwiceGivesTheScreenBack) {
  FillWithNoise(7);
  const auto before = Frame();
  SetWriteMode(kXorPut);
  SetColor(14);
  for (int thickness : {kNormWidth, kThickWidth}) {
    SetLineStyle(kSolidLine, 0, thickness);
    for (const Segment& s : kSegments) {
      SCOPED_TRACE(testing::Message() << s << " thickness " << thickness);
      Line(s.x1, s.y1, s.x2, s.y2);
      EXPECT_NE(Frame(), before);
      Line(s.x1, s.y1, s.x2, s.y2);
      ASSERT_EQ(Frame(), before);
      Rectangle(s.x1, s.y1, s.x2, s.y2);
      Rectangle(s.x1, s.y1, s.x2, s.y2);
      ASSERT_EQ(Frame(), before);
      // Line undoes what LineTo drew, which works only if both obey the write mode and use the
      // same pixels in either direction.
      MoveTo(s.x1, s.y1);
      LineTo(s.x2, s.y2);
      Line(s.x2, s.y2, s.x1, s.y1);  // drawn back the other way
      ASSERT_EQ(Frame(), before);
    }
  }
  // Once: exactly the copy-mode pixels are flipped.
  SetLineStyle(kSolidLine, 0, kThickWidth);
  // The reference is drawn on a cleared screen, because noise may already hold 14. The noise that
  // follows must equal the first one, since the check compares with before.
  SetWriteMode(kCopyPut);
  ClearViewPort();
  Line(20, 30, 200, 90);
  Points drawn = PointsOf(14);
  FillWithNoise(7);
  SetWriteMode(kXorPut);
  Line(20, 30, 200, 90);
  // The frame is indexed row by row, 640 values to a row. A drawn pixel that held 5 must now hold
  // 5 ^ 14 = 11.
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    return drawn.count({x, y}) ? before[y * 640 + x] ^ 14 : before[y * 640 + x];
  }));
}

TEST_F(Lines, RectangleOutlinesItsCornersInclusive) {
  SetColor(12);
  Rectangle(10, 20, 40, 30);
  auto outline = [](int x, int y) {
    bool inBox = x >= 10 && x <= 40 && y >= 20 && y <= 30;
    bool edge = x == 10 || x == 40 || y == 20 || y == 30;
    return inBox && edge ? 12 : 0;
  };
  EXPECT_TRUE(FrameIs(outline));
  ClearViewPort();
  SetWriteMode(kXorPut);  // every corner flipped once, not twice
  Rectangle(40, 30, 10, 20);
  EXPECT_TRUE(FrameIs(outline));
  ClearViewPort();
  // XOR mode is still on, so a pixel shared by two thick sides, such as (11,21), must be flipped
  // once. The sides keep their length, which leaves the outer corner (9,19) unset.
  SetLineStyle(kSolidLine, 0, kThickWidth);
  Rectangle(10, 20, 40, 30);
  EXPECT_TRUE(FrameIs([](int x, int y) {
    bool horizontal = x >= 10 && x <= 40 && (std::abs(y - 20) <= 1 || std::abs(y - 30) <= 1);
    bool vertical = y >= 20 && y <= 30 && (std::abs(x - 10) <= 1 || std::abs(x - 40) <= 1);
    return horizontal || vertical ? 12 : 0;
  }));
}

TEST_F(Lines, LineToDrawsFromTheCurrentPositionAndMovesOn) {
  SetViewPort(50, 50, 300, 300, true);
  MoveTo(10, 10);
  LineTo(20, 10);
  EXPECT_EQ(GetX(), 20);
  EXPECT_EQ(GetY(), 10);
  LineTo(20, 15);
  Line(0, 0, 5, 0);  // Line leaves the position alone
  EXPECT_EQ(GetX(), 20);
  EXPECT_EQ(GetY(), 15);
  EXPECT_TRUE(FrameIs([](int x, int y) {
    bool first = y == 60 && x >= 60 && x <= 70;
    bool second = x == 70 && y >= 60 && y <= 65;
    bool third = y == 50 && x >= 50 && x <= 55;
    return first || second || third ? 15 : 0;
  }));
}

using Curves = GraphTest;

// The outline of a circle: within half a pixel of the radius (a pixel's corner reach), the
// four axis points, symmetric in both axes and diagonals, and closed.
TEST_F(Curves, CirclesAreRoundAndClosed) {
  for (int r : {1, 2, 4, 5, 10, 37, 120}) {
    SCOPED_TRACE(testing::Message() << "radius " << r);
    ClearViewPort();
    Circle(300, 240, r);
    Points drawn = PointsOf(15);
    ASSERT_FALSE(drawn.empty());
    for (auto [x, y] : drawn) {
      int dx = x - 300, dy = y - 240;
      // Half the diagonal of a pixel is about 0.707, so 0.75 leaves just enough room for rounding
      // to whole pixels.
      EXPECT_NEAR(std::hypot(dx, dy), r, 0.75) << dx << "," << dy;
      // Mirroring in both axes and swapping them, tried on each drawn pixel, ties the eight
      // octants together.
      EXPECT_TRUE(drawn.count({300 - dx, 240 + dy}) && drawn.count({300 + dx, 240 - dy}) &&
                  drawn.count({300 + dy, 240 + dx}))
          << dx << "," << dy;
      int neighbours = 0;
      for (int ny = -1; ny <= 1; ++ny)
        for (int nx = -1; nx <= 1; ++nx)
          if ((nx || ny) && drawn.count({x + nx, y + ny})) ++neighbours;
      EXPECT_GE(neighbours, 2) << dx << "," << dy;
    }
    for (Point p : {Point{300 + r, 240}, Point{300 - r, 240}, Point{300, 240 - r}, Point{300, 240 + r}})
      EXPECT_TRUE(drawn.count(p)) << p.first << "," << p.second;
  }
  ClearViewPort();
  Circle(10, 10, 0);
  EXPECT_EQ(PointsOf(15), (Points{{10, 10}}));
}

TEST_F(Curves, ArcsGoCounterClockwiseFromThreeOclock) {
  const int cx = 100, cy = 100, r = 20;
  Circle(cx, cy, r);
  // Arcs are measured against this circle: each must be exactly the circle's pixels within its
  // angles, not a curve with a rounding of its own.
  const Points circle = PointsOf(15);
  struct Case {
    int start, end;
    // Tells whether an offset from the centre belongs to the arc. The bounds are inclusive, so 0
    // to 90 holds both (20,0) and (0,20). An end smaller than the start runs on through 0, and 0
    // to 720 is just the whole circle.
    bool (*inside)(int dx, int dy);  // dy upwards
  } cases[] = {
      {0, 90, [](int dx, int dy) { return dx >= 0 && dy >= 0; }},
      {90, 180, [](int dx, int dy) { return dx <= 0 && dy >= 0; }},
      {180, 360, [](int, int dy) { return dy <= 0; }},
      {270, 90, [](int dx, int) { return dx >= 0; }},            // through 0
      {45, 225, [](int dx, int dy) { return dy >= dx; }},        // upper-left half
      {225, 45, [](int dx, int dy) { return dy <= dx; }},        // lower-right half
      {-90, 0, [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
      {0, 720, [](int, int) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    ClearViewPort();
    Arc(cx, cy, c.start, c.end, r);
    Points expected;
    for (auto [x, y] : circle)
      if (c.inside(x - cx, cy - y)) expected.insert({x, y});
    EXPECT_EQ(PointsOf(15), expected) << Show(PointsOf(15));
  }
}

TEST_F(Curves, FullPieSliceIsADiscOutlinedInTheDrawingColour) {
  const int cx = 50, cy = 60, r = 9;
  Circle(cx, cy, r);
  const Points ring = PointsOf(15);
  ClearViewPort();
  SetColor(1);
  SetFillStyle(kSolidFill, 14);
  PieSlice(cx, cy, 0, 360, r);
  for (auto [x, y] : ring) EXPECT_EQ(GetPixel(x, y), 1) << x << "," << y;
  // Inside the ring (every row between its ends) is the fill colour; outside nothing.
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    if (ring.count({x, y})) return 1;
    int dy = y - cy;
    if (std::abs(dy) > r) return 0;
    // Finds how far the ring reaches from the centre column on this row; nearer pixels that are
    // not ring themselves must be filled. On the middle row half is 9, so columns 42 to 58 hold
    // 14, and 41 and 59 the outline.
    int half = 0;
    for (auto [px, py] : ring)
      if (py == y) half = std::max(half, std::abs(px - cx));
    return std::abs(x - cx) < half ? 14 : 0;
  }));
  EXPECT_EQ(GetPixel(cx + 1, cy), 14);  // no radius drawn across a whole disc
}

TEST_F(Curves, PieSliceFillsItsSectorAndDrawsItsRadii) {
  const int cx = 200, cy = 200, r = 30;
  SetColor(4);
  SetFillStyle(kSolidFill, 2);
  PieSlice(cx, cy, 0, 90, r);
  for (int i = 0; i <= r; ++i) {
    EXPECT_EQ(GetPixel(cx + i, cy), 4) << "radius to 0 degrees, " << i;
    EXPECT_EQ(GetPixel(cx, cy - i), 4) << "radius to 90 degrees, " << i;
  }
  EXPECT_EQ(GetPixel(cx + 10, cy - 10), 2);
  EXPECT_EQ(GetPixel(cx + 20, cy - 5), 2);
  // One point in each of the other three quarters, well within the radius, so only the angles can
  // keep them empty.
  for (Point p : {Point{cx - 10, cy - 10}, Point{cx + 10, cy + 10}, Point{cx - 5, cy + 5}})
    EXPECT_EQ(GetPixel(p.first, p.second), 0) << p.first << "," << p.second;
  for (auto [x, y] : PointsNot(0)) {
    EXPECT_GE(x, cx);
    EXPECT_LE(y, cy);
    EXPECT_LE(std::hypot(x - cx, y - cy), r + 0.75);
  }
}

TEST_F(Curves, HugeShapesStayBoundedByTheScreen) {
  SetColor(4);
  SetFillStyle(kSolidFill, 2);
  // This radius fits a 32-bit int, but its double and its square do not, so the arithmetic has to
  // be wider. The two straight edges run along column 0 and row 479, and the fill covers the rest.
  PieSlice(0, 479, 0, 90, 2000000000);  // the screen lies in its first quarter
  EXPECT_TRUE(FrameIs([](int x, int y) { return x == 0 || y == 479 ? 4 : 2; }));
  ClearViewPort();
  // No screen pixel is more than 400 from the centre, so an outline a million away leaves nothing
  // to draw.
  Circle(320, 240, 1000000);  // far beyond every edge
  EXPECT_TRUE(PointsNot(0).empty());
}

TEST_F(Curves, FillEllipseSpansItsRadii) {
  SetColor(3);
  SetFillStyle(kSolidFill, 5);
  FillEllipse(320, 100, 40, 10);
  Points all = PointsNot(0);
  int minX = 640, maxX = -1, minY = 480, maxY = -1;
  for (auto [x, y] : all) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    // Equals 1 on the ideal ellipse. Half a pixel too far at the top gives (10.5 / 10)^2 = 1.1025,
    // which the limit of 1.25 still admits.
    double e = std::pow((x - 320) / 40.0, 2) + std::pow((y - 100) / 10.0, 2);
    EXPECT_LE(e, 1.25) << x << "," << y;
  }
  EXPECT_EQ(minX, 280);
  EXPECT_EQ(maxX, 360);
  EXPECT_EQ(minY, 90);
  EXPECT_EQ(maxY, 110);
  EXPECT_EQ(GetPixel(280, 100), 3);
  EXPECT_EQ(GetPixel(320, 90), 3);
  EXPECT_EQ(GetPixel(320, 100), 5);
  EXPECT_EQ(GetPixel(350, 104), 5);
  // Clipped like everything else.
  ClearViewPort();
  // The viewport starts at (0,0), so the coordinates mean the same as before; only the ellipse's
  // upper left quarter remains visible.
  SetViewPort(0, 0, 320, 100, true);
  FillEllipse(320, 100, 40, 10);
  for (auto [x, y] : PointsNot(0)) EXPECT_TRUE(x <= 320 && y <= 100) << x << "," << y;
  EXPECT_EQ(GetPixel(300, 98), 5);
}

}  // namespace
}  // namespace graph
