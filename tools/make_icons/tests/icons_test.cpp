#include "tools/make_icons/icons.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/e2e.h"

namespace make_icons {
namespace {

// Both corners are inclusive, and each match adds 1.
long CountIn(const pictures::IndexedImage& img, uint8_t colour, int x1, int y1, int x2, int y2) {
  long n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += img.At(x, y) == colour;
  return n;
}

TEST(IconsTest, EachSizeIsDrawnOnAClearBackground) {
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    for (const char* program : {"trialien", "fraction"}) {
      auto icon = DrawIcon(program, size);
      ASSERT_TRUE(icon) << program;
      EXPECT_EQ(icon->width(), size);
      EXPECT_EQ(icon->At(size - 1, 0), kClear) << program;  // the corner shows the menu
      EXPECT_EQ(icon->At(0, size - 1), kClear) << program;
    }
    // Matching: a card top left and one bottom right, joined by a green link.
    auto cards = *DrawIcon("trialien", size);
    int h = size / 2;
    EXPECT_GT(CountIn(cards, 15, 0, 0, h - 1, h - 1), 0);
    EXPECT_GT(CountIn(cards, 15, h, h, size - 1, size - 1), 0);
    EXPECT_EQ(CountIn(cards, 15, h, 0, size - 1, h / 2), 0);
    EXPECT_GT(CountIn(cards, 10, 0, 0, size - 1, size - 1) + CountIn(cards, 2, 0, 0, size - 1, size - 1), 0);
    // Fraction: three quarters of the pie shaded, the top right one left white.
    auto pie = *DrawIcon("fraction", size);
    long topRight = CountIn(pie, 12, h + 1, 0, size - 1, h - 2);
    long others = CountIn(pie, 12, 0, 0, h - 2, size - 1) + CountIn(pie, 12, h + 1, h + 1, size - 1, size - 1);
    EXPECT_EQ(topRight, 0);
    EXPECT_GT(others, 0);
    EXPECT_GT(CountIn(pie, 15, h + 1, 0, size - 1, h - 2), 0);
  }
  // The workshop: a white sheet on the left, a yellow pencil over its right side.
  for (int size : {16, 48, 256}) {
    auto sheet = *DrawIcon("atelier", size);
    int h = size / 2;
    EXPECT_EQ(sheet.At(size - 1, size - 1), kClear);
    EXPECT_GT(CountIn(sheet, 15, 0, 0, h - 1, size - 1), 0) << size;
    EXPECT_GT(CountIn(sheet, 14, h, 0, size - 1, size - 1), 0) << size;
  }
  EXPECT_FALSE(DrawIcon("bilan", 48));
}

TEST(IconsTest, TheBuildWritesEveryMenuSizeAsPng) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    for (const char* program : {"trialien", "fraction", "atelier"}) {
      std::string s = std::to_string(size);
      e2e::Screenshot png;
      std::string file = std::string(SUITE_ICON_DIR) + "/" + s + "x" + s + "/apps/" SUITE_PACKAGE "-" + program + ".png";
      ASSERT_TRUE(e2e::ReadPng(file, png)) << file;
      EXPECT_EQ(png.width, size);
      EXPECT_EQ(png.height, size);
      EXPECT_EQ(png.pixels, DrawIcon(program, size)->pixels()) << file;
    }
  }
}

}  // namespace
}  // namespace make_icons
