#include "toolkit/controls/bevel.h"

#include <algorithm>

#include "toolkit/controls/tests/controls_fixture.h"

namespace tk {
namespace {

using fixture::ControlsTest;
using fixture::Frame;

class BevelTest : public ControlsTest {};

// Draws `draw` inside a view at (ox, oy) whose area was first filled with colour 9, and
// returns the w x h pixels there as text: '.' for 9, a hex digit for any other colour.
template <typename Draw>
std::vector<std::string> Picture(int ox, int oy, int w, int h, Draw draw) {
  View area(ox, oy, w, h);
  {
    PaintScope paint(&area);
    FillBar(0, 0, w - 1, h - 1, LightBlue);
    draw();
  }
  Frame f = Frame::Grab();
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      uint8_t c = f.At(ox + x, oy + y);
      row += c == LightBlue ? '.' : "0123456789ABCDEF"[c];
    }
    rows.push_back(row);
  }
  return rows;
}

TEST_F(BevelTest, FourEdgesInTheirOrderAndTheCallersLineStyleKept) {
  graph::SetLineStyle(graph::kDashedLine, 0, graph::kThickWidth);
  auto rows = Picture(30, 40, 8, 7, [] { Bevel(0, 0, 6, 5, 1, 2, 3, 4); });
  std::vector<std::string> expected = {
      "111114..",
      "122234..",
      "12..34..",
      ".33334..",
      "444444..",
      "........",
      "........",
  };
  EXPECT_EQ(rows, expected);
  // PaintScope reset the style on entry; Bevel itself must hand back what it found.
  View area(0, 0, 10, 10);
  PaintScope paint(&area);
  graph::SetLineStyle(graph::kDashedLine, 0, graph::kThickWidth);
  Bevel(0, 0, 6, 5, RaisedBevel);
  auto ls = graph::GetLineSettings();
  EXPECT_EQ(ls.style, graph::kDashedLine);
  EXPECT_EQ(ls.thickness, graph::kThickWidth);
}

TEST_F(BevelTest, NamedColourSets) {
  struct Case {
    const char* name;
    BevelColours set;
    std::string topLeft;  // pixels (0,0) and (1,1), then (w-2,h-2) and (w-1,h-1)
  } cases[] = {
      {"raised", RaisedBevel, "F78 0"},
      {"sunken", SunkenBevel, "807 F"},
      {"title", TitleBevel, "0F8 0"},
      {"field", FieldBevel, "887 F"},
  };
  for (const auto& c : cases) {
    auto rows = Picture(100, 100, 10, 8, [&] { Bevel(0, 0, 10, 8, c.set); });
    std::string got{rows[0][0], rows[1][1], rows[6][8], ' ', rows[7][9]};
    EXPECT_EQ(got, c.topLeft) << c.name;
  }
}

TEST_F(BevelTest, LabelIsABarTwelveHighWithTheTextTwoPixelsDown) {
  auto rows = Picture(200, 50, 20, 14, [] { DrawLabel("I", 2, 1, Black, White); });
  // The 8x8 glyph of "I" lies in rows 3..10 of the area (label top 1, text 2 below).
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inBar = x >= 2 && x <= 9 && y >= 1 && y <= 12;
      char c = rows[y][x];
      if (!inBar) {
        EXPECT_EQ(c, '.') << x << "," << y;
      } else if (y < 3 || y > 10) {
        EXPECT_EQ(c, 'F') << x << "," << y;
      } else {
        EXPECT_TRUE(c == 'F' || c == '0') << x << "," << y;
      }
    }
  int ink = 0;
  for (const auto& r : rows) ink += int(std::count(r.begin(), r.end(), '0'));
  EXPECT_GT(ink, 0);
}

TEST_F(BevelTest, EmptyLabelDrawsNothing) {
  auto rows = Picture(200, 50, 12, 14, [] { DrawLabel("", 2, 1, Black, White); });
  for (const auto& r : rows) EXPECT_EQ(r, std::string(12, '.'));
}

}  // namespace
}  // namespace tk
