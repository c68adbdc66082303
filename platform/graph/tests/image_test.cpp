#include <gtest/gtest.h>

#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/tests/screen.h"

namespace graph {
namespace {

using namespace testing_support;
using Images = GraphTest;

std::vector<uint8_t> Grab(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> buf(ImageSize(x1, y1, x2, y2), 0xEE);
  GetImage(x1, y1, x2, y2, buf.data());
  return buf;
}

TEST_F(Images, SizeCountsFourPlaneRowsOfWholeBytes) {
  struct Case {
    int x1, y1, x2, y2;
    std::size_t size;
  } cases[] = {
      {0, 0, 15, 9, 86},       {10, 10, 25, 19, 86},  {0, 0, 0, 0, 10},     {0, 0, 7, 0, 10},
      {0, 0, 8, 0, 14},        {15, 9, 0, 0, 86},     {0, 0, 639, 479, 153606},
      {0, 0, 639, 349, 112006},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST_F(Images, LayoutOfASmallPicture) {
  // 10 x 2 pixels at (40, 30): row 0 colours 0..9, row 1 colour 15 then 12.
  for (int i = 0; i < 10; ++i) {
    PutPixel(40 + i, 30, i);
    PutPixel(40 + i, 31, i == 0 ? 15 : 12);
  }
  PutPixel(50, 30, 15);  // just outside: must not show in the image
  const std::vector<uint8_t> expected = {
      9, 0, 1, 0,  // W - 1, H - 1
      // row 0: colours 0 1 2 3 4 5 6 7 | 8 9
      0x55, 0x40,  // plane 0 (blue): 1 3 5 7 9
      0x33, 0x00,  // plane 1 (green): 2 3 6 7
      0x0F, 0x00,  // plane 2 (red): 4 5 6 7
      0x00, 0xC0,  // plane 3 (intensity): 8 9
      // row 1: 15 then nine 12s
      0x80, 0x00, 0x80, 0x00, 0xFF, 0xC0, 0xFF, 0xC0,
      0, 0,  // the two closing bytes
  };
  EXPECT_EQ(Grab(40, 30, 49, 31), expected);
  // The same block drawn elsewhere gives the same pixels.
  ClearViewPort();
  PutImage(100, 200, expected.data(), kCopy);
  EXPECT_TRUE(FrameIs([](int x, int y) {
    if (x < 100 || x > 109 || y < 200 || y > 201) return 0;
    if (y == 200) return x - 100;
    return x == 100 ? 15 : 12;
  }));
}

TEST_F(Images, GetImageIsViewportRelativeAndReadsZeroOffTheScreen) {
  PutPixel(0, 0, 9);
  PutPixel(639, 479, 6);
  SetViewPort(630, 470, 639, 479, true);
  // 16 x 12 from (6, 6): only (9, 9) of the viewport is on the screen... and 6 at (639, 479).
  std::vector<uint8_t> buf = Grab(6, 6, 21, 17);
  std::vector<uint8_t> expected(ImageSize(0, 0, 15, 11), 0);
  expected[0] = 15, expected[2] = 11;
  // Pixel (3, 3) of the image has colour 6: planes 1 and 2, bit 7 - 3 of byte 0.
  const int e = 2, row = 4 + 3 * 4 * e;
  expected[row + 1 * e] = 0x10;
  expected[row + 2 * e] = 0x10;
  EXPECT_EQ(buf, expected);
  SetViewPort(0, 0, 639, 479, true);
  buf = Grab(-4, -1, 3, 0);  // the top-left corner from outside
  EXPECT_EQ(buf[4], 0x00);                 // row -1: nothing
  EXPECT_EQ(buf[4 + 4], 0x08);             // row 0, plane 0: pixel 4 is (0, 0), colour 9
  EXPECT_EQ(buf[4 + 4 + 3], 0x08);         // plane 3
}

TEST_F(Images, RoundTripInEveryOperation) {
  struct Case {
    int op;
    int (*combine)(int screen, int image);
  } cases[] = {
      {kCopy, [](int, int i) { return i; }},
      {kXor, [](int s, int i) { return s ^ i; }},
      {kOr, [](int s, int i) { return s | i; }},
      {kAnd, [](int s, int i) { return s & i; }},
      {kNot, [](int, int i) { return ~i & 15; }},
  };
  // Widths that end inside a byte and positions off the byte grid.
  struct Box {
    int x, y, w, h;
  } boxes[] = {{13, 7, 37, 11}, {0, 0, 8, 1}, {600, 470, 40, 10}, {3, 200, 1, 5}, {0, 0, 640, 480}};
  for (const Case& c : cases) {
    for (const Box& b : boxes) {
      SCOPED_TRACE(testing::Message() << "op " << c.op << " box " << b.x << "," << b.y << " " << b.w << "x" << b.h);
      FillWithNoise(1);
      std::vector<uint8_t> image = Grab(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1);
      const auto picture = Frame();
      FillWithNoise(2);
      const auto background = Frame();
      PutImage(b.x, b.y, image.data(), c.op);
      ASSERT_TRUE(FrameIs([&](int x, int y) {
        int i = y * 640 + x;
        bool inside = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
        return inside ? c.combine(background[i], picture[i]) : background[i];
      }));
    }
  }
}

TEST_F(Images, XorPutTwiceGivesTheScreenBack) {
  FillWithNoise(5);
  std::vector<uint8_t> image = Grab(100, 100, 170, 130);
  FillWithNoise(6);
  const auto before = Frame();
  PutImage(37, 41, image.data(), kXor);
  EXPECT_NE(Frame(), before);
  PutImage(37, 41, image.data(), kXor);
  EXPECT_EQ(Frame(), before);
}

TEST_F(Images, PutImageIsClippedToTheViewportOrTheScreen) {
  SetFillStyle(kSolidFill, 11);
  Bar(0, 0, 19, 9);
  std::vector<uint8_t> block = Grab(0, 0, 19, 9);
  ClearViewPort();

  SetViewPort(100, 100, 109, 104, true);
  PutImage(-5, -5, block.data(), kCopy);  // 20 x 10 over a 10 x 5 viewport
  EXPECT_TRUE(FrameIs([](int x, int y) { return x >= 100 && x <= 109 && y >= 100 && y <= 104 ? 11 : 0; }));
  ClearViewPort();

  SetViewPort(100, 100, 109, 104, false);
  PutImage(-5, -5, block.data(), kCopy);
  EXPECT_TRUE(FrameIs([](int x, int y) { return x >= 95 && x <= 114 && y >= 95 && y <= 104 ? 11 : 0; }));
  SetViewPort(0, 0, 639, 479, true);
  ClearViewPort();

  PutImage(630, 475, block.data(), kCopy);  // off the bottom-right corner
  PutImage(-15, -8, block.data(), kCopy);   // off the top-left corner
  EXPECT_TRUE(FrameIs([](int x, int y) {
    return (x >= 630 && y >= 475) || (x <= 4 && y <= 1) ? 11 : 0;
  }));
}

TEST_F(Images, BitsBeyondTheWidthAreNotShown) {
  // A 3 x 1 block whose last byte says all 8 pixels are white.
  const uint8_t block[] = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
  PutImage(20, 20, block, kCopy);
  EXPECT_TRUE(FrameIs([](int x, int y) { return y == 20 && x >= 20 && x <= 22 ? 15 : 0; }));
  // And a grab writes them as 0 whatever is on the screen beside it.
  SetFillStyle(kSolidFill, 15);
  Bar(0, 0, 30, 0);
  std::vector<uint8_t> got = Grab(0, 0, 2, 0);
  EXPECT_EQ(got, (std::vector<uint8_t>{2, 0, 0, 0, 0xE0, 0xE0, 0xE0, 0xE0, 0, 0}));
}

}  // namespace
}  // namespace graph
