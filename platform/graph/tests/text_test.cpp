/*
 * Writes text and compares the resulting screen with what the font and the current settings call
 * for. Where the shape matters, the expected pixels come from the font's own bitmaps through
 * GlyphPixel; where only the place matters, solid block characters show the text's box.
 * Justification, size and direction stay set from one call to the next, so a test that goes
 * through several cases sets them anew for each. The tests count on starting with colour 15, size
 * 1 and left, top justification.
 */
#include <gtest/gtest.h>

#include "platform/font/font.h"
#include "platform/graph/graph.h"
#include "platform/graph/tests/screen.h"
#include "platform/text/cp437.h"

namespace graph {
namespace {

using namespace testing_support;
using Text = GraphTest;

// What a glyph puts at (x, y) of its cell.
bool GlyphPixel(unsigned char c, int x, int y) { return font::Glyph(c)[y] & (0x80 >> x); }

TEST_F(Text, GlyphsAreDrawnInTheDrawingColourOverTheBackground) {
  FillWithNoise(11);
  const auto before = Frame();
  SetColor(13);
  std::string_view text = "Aé▒"_cp;
  OutTextXY(100, 50, text);
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    // Means nothing left of the text or beyond it; the range test below must come first, before i
    // is used as an index.
    int i = (x - 100) / 8;
    if (x >= 100 && x < 124 && y >= 50 && y < 58 &&
        GlyphPixel(static_cast<unsigned char>(text[i]), (x - 100) % 8, y - 50))
      return 13;
    return int(before[y * 640 + x]);
  }));
}

TEST_F(Text, JustificationPlacesTheTextAroundThePoint) {
  // Two full blocks make a 16 x 8 box that shows exactly where the text went.
  struct Case {
    int horiz, vert;
    // The box is 16 wide and 8 high, so left is 200 less 0, 8 or 16 and top is 100 less 0, 4 or 8.
    int left, top;  // of the box, for the point (200, 100)
  } cases[] = {
      {kLeftText, kTopText, 200, 100},       {kCenterText, kTopText, 192, 100},
      {kRightText, kTopText, 184, 100},      {kLeftText, kVertCenterText, 200, 96},
      {kCenterText, kVertCenterText, 192, 96}, {kRightText, kBottomText, 184, 92},
      {kLeftText, kBottomText, 200, 92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "horizontal " << c.horiz << " vertical " << c.vert);
    ClearViewPort();
    SetTextJustify(c.horiz, c.vert);
    OutTextXY(200, 100, "\xDB\xDB");
    EXPECT_TRUE(FrameIs([&](int x, int y) {
      return x >= c.left && x < c.left + 16 && y >= c.top && y < c.top + 8 ? 15 : 0;
    }));
  }
}

TEST_F(Text, CentredTextOfOddLengthLeansLeft) {
  SetTextJustify(kCenterText, kVertCenterText);
  OutTextXY(320, 240, "\xDB\xDB\xDB");  // 24 wide: from 320 - 12
  EXPECT_TRUE(FrameIs([](int x, int y) { return x >= 308 && x < 332 && y >= 236 && y < 244 ? 15 : 0; }));
}

TEST_F(Text, TextIsRelativeToTheViewportAndClippedToIt) {
  SetViewPort(300, 200, 309, 203, true);
  // The box would cover screen columns 304 to 319 and rows 198 to 205; the viewport leaves 304 to
  // 309 and 200 to 203.
  OutTextXY(4, -2, "\xDB\xDB");
  EXPECT_TRUE(FrameIs([](int x, int y) { return x >= 304 && x <= 309 && y >= 200 && y <= 203 ? 15 : 0; }));
}

TEST_F(Text, SizeScalesGlyphsAndWidth) {
  SetTextStyle(0, 0, 2);
  EXPECT_EQ(TextWidth("abc"), 48);
  EXPECT_EQ(TextHeight("abc"), 16);
  OutTextXY(10, 10, "A");
  EXPECT_TRUE(FrameIs([](int x, int y) {
    if (x < 10 || x >= 26 || y < 10 || y >= 26) return 0;
    return GlyphPixel('A', (x - 10) / 2, (y - 10) / 2) ? 15 : 0;
  }));
  // Sizes are held within 1 to 10: 0 counts as 1, and 99 below as 10, hence 80 rows.
  SetTextStyle(0, 0, 0);
  EXPECT_EQ(TextWidth("abc"), 24);
  SetTextStyle(0, 0, 99);
  EXPECT_EQ(TextHeight("x"), 80);
}

TEST_F(Text, WidthIsEightPixelsAChar) {
  EXPECT_EQ(TextWidth(""), 0);
  // The accented letter is one byte after _cp, so there are 8 characters; its two bytes in UTF-8
  // would make 72.
  EXPECT_EQ(TextWidth("Vérifier"_cp), 64);
  EXPECT_EQ(TextHeight(""), 8);
}

TEST_F(Text, OutTextMovesOnOnlyWhenLeftJustified) {
  MoveTo(10, 20);
  OutText("abc");
  EXPECT_EQ(GetX(), 34);
  EXPECT_EQ(GetY(), 20);
  OutText("\xDB");
  EXPECT_EQ(GetPixel(34, 20), 15);
  SetTextJustify(kCenterText, kTopText);
  OutText("abcd");
  EXPECT_EQ(GetX(), 42);
}

TEST_F(Text, VerticalTextReadsUpwards) {
  SetTextStyle(0, 1, 1);
  OutTextXY(50, 100, "\xDF\xDB");  // upper half block, then a full block above it
  // Turned a quarter left, the upper half becomes the left half; the first char is lowest.
  EXPECT_TRUE(FrameIs([](int x, int y) {
    // The text is 16 long and hangs down from y = 100, so the first character fills the lower
    // cell, rows 108 to 115.
    bool first = x >= 50 && x < 54 && y >= 108 && y < 116;
    bool second = x >= 50 && x < 58 && y >= 100 && y < 108;
    return first || second ? 15 : 0;
  }));
}

}  // namespace
}  // namespace graph
