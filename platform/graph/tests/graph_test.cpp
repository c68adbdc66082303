/*
 * Checks how the library starts, refuses to start and closes, and then how settings, viewports,
 * filling and single pixels behave. The GraphInit tests begin with the library closed on a host
 * that counts display calls, so each calls Init itself. The GraphState tests use the shared
 * fixture, which has already started a 640 x 480 screen. Settings are read back through the
 * library's getters, while drawing is mostly judged on the adapter's whole frame, so a stray pixel
 * outside the expected shape also fails.
 */
#include "platform/graph/graph.h"

#include <gtest/gtest.h>

#include "platform/graph/tests/screen.h"

namespace graph {
namespace {

using namespace testing_support;

// Counts display calls instead of making them. A refused open is counted in opened too, so the two
// counters can match only when every open succeeded.
class NoDisplay : public host::VirtualHost {
 public:
  bool OpenDisplay() override {
    ++opened;
    return displayAvailable;
  }
  void CloseDisplay() override { ++closed; }
  int opened = 0, closed = 0;
};

class GraphInit : public ::testing::Test {
 protected:
  void SetUp() override { host::Install(&host_); }
  // Close comes first because it reaches CloseDisplay through the installed host; the pointer is
  // then withdrawn before host_ is destroyed.
  void TearDown() override {
    Close();
    host::Install(nullptr);
  }
  NoDisplay host_;
};

// With kDetect the incoming mode is ignored: kEgaHi goes in and kVgaHi comes out. With kVga an
// explicit kEgaHi is honoured, giving 350 lines while the driver stays kVga.
TEST_F(GraphInit, DriversAndModesGiveTheirScreens) {
  struct Case {
    int driver, mode;
    int usedDriver, usedMode;
    uint8_t adapterMode;
    int maxX, maxY;
  } cases[] = {
      {kDetect, 0, kVga, kVgaHi, video::kVga, 639, 479},
      {kDetect, kEgaHi, kVga, kVgaHi, video::kVga, 639, 479},
      {kVga, kVgaHi, kVga, kVgaHi, video::kVga, 639, 479},
      {kVga, kEgaHi, kVga, kEgaHi, video::kEga, 639, 349},
      {kEga, kEgaHi, kEga, kEgaHi, video::kEga, 639, 349},
      {kCga, 0, kCga, 0, video::kCga320, 319, 199},
      {kCga, 4, kCga, 4, video::kCga640, 639, 199},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
    // Init takes both by reference and writes its choice back, so every case needs its own copies.
    int driver = c.driver, mode = c.mode;
    ASSERT_EQ(Init(driver, mode, "/nowhere"), kOk);
    EXPECT_TRUE(Active());
    EXPECT_EQ(driver, c.usedDriver);
    EXPECT_EQ(mode, c.usedMode);
    EXPECT_EQ(video::adapter().mode(), c.adapterMode);
    EXPECT_EQ(MaxX(), c.maxX);
    EXPECT_EQ(MaxY(), c.maxY);
    Close();
    EXPECT_FALSE(Active());
    EXPECT_EQ(video::adapter().mode(), video::kText);
  }
  EXPECT_EQ(host_.opened, host_.closed);
}

// A refusal must leave the caller's driver and mode as passed and the adapter in text mode. The
// last two cases are valid choices that fail only because the display does not open.
TEST_F(GraphInit, RefusedChoicesLeaveGraphicsClosed) {
  struct Case {
    int driver, mode, result;
    bool display;
  } cases[] = {
      {kEga, 0, kInvalidMode, true},   {kVga, 0, kInvalidMode, true},
      {kEga, 7, kInvalidMode, true},   {kCga, 5, kInvalidMode, true},
      {2, 0, kInvalidDriver, true},    {-7, 0, kInvalidDriver, true},
      {kVga, kVgaHi, kNotDetected, false}, {kDetect, 0, kNotDetected, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
    host_.displayAvailable = c.display;
    int driver = c.driver, mode = c.mode;
    EXPECT_EQ(Init(driver, mode, ""), c.result);
    EXPECT_FALSE(Active());
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(video::adapter().mode(), video::kText);
  }
  // A display that never opened must not be closed. This is checked before TearDown makes its own
  // Close call.
  EXPECT_EQ(host_.closed, 0);
}

// Every setting is moved off its default, then Init runs again without a Close between. Fill style
// and text justification are checked by drawing.
TEST_F(GraphInit, InitResetsTheDrawingState) {
  int driver = kVga, mode = kVgaHi;
  ASSERT_EQ(Init(driver, mode, ""), kOk);
  SetViewPort(10, 10, 20, 20, false);
  SetColor(3);
  SetFillStyle(kEmptyFill, 4);
  SetLineStyle(kDashedLine, 0, kThickWidth);
  SetWriteMode(kXorPut);
  MoveTo(5, 6);
  SetTextJustify(kRightText, kBottomText);
  SetTextStyle(0, 0, 3);
  ASSERT_EQ(Init(driver, mode, ""), kOk);
  ViewPort v = GetViewPort();
  EXPECT_EQ(v.x1, 0);
  EXPECT_EQ(v.y1, 0);
  EXPECT_EQ(v.x2, 639);
  EXPECT_EQ(v.y2, 479);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetLineSettings().style, kSolidLine);
  EXPECT_EQ(GetLineSettings().thickness, kNormWidth);
  EXPECT_EQ(GetWriteMode(), kCopyPut);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  // Two characters of 8 pixels at size 1; a leftover size of 3 would give 48.
  EXPECT_EQ(TextWidth("ab"), 16);
  Bar(0, 0, 0, 0);
  EXPECT_EQ(GetPixel(0, 0), 15);  // solid fill in 15
  OutTextXY(100, 100, "\xDB");  // a full block, left/top justified
  EXPECT_EQ(GetPixel(100, 100), 15);
  EXPECT_EQ(GetPixel(107, 107), 15);
  EXPECT_EQ(GetPixel(99, 100), 0);
  EXPECT_EQ(host_.opened, 1);  // the display opens once
}

TEST_F(GraphInit, NothingIsDrawnWhileGraphicsAreClosed) {
  // Gives the drawing calls a real frame to hit, so an untouched frame shows that they held back.
  video::adapter().SetMode(video::kVga);  // someone else's mode, graphics library closed
  Bar(0, 0, 10, 10);
  PutPixel(1, 1, 4);
  Line(0, 0, 50, 50);
  Circle(20, 20, 5);
  OutTextXY(0, 0, "A");
  EXPECT_TRUE(FrameIs([](int, int) { return 0; }));
  EXPECT_EQ(GetPixel(1, 1), 0);
  video::adapter().SetMode(video::kText);
}

using GraphState = GraphTest;

TEST_F(GraphState, ColoursKeepTheBitsOfTheMode) {
  // Sixteen-colour modes keep four bits: 0x1C becomes 12, and 0x35 below becomes 5.
  SetColor(0x1C);
  EXPECT_EQ(GetColor(), 12);
  PutPixel(3, 3, 0x35);
  EXPECT_EQ(GetPixel(3, 3), 5);
  int driver = kCga, mode = 0;
  ASSERT_EQ(Init(driver, mode, ""), kOk);
  EXPECT_EQ(GetColor(), 3);  // the brightest colour, like 15 in 16 colours
  // Four-colour modes keep two bits, so 6 (binary 110) becomes 2.
  SetColor(6);
  EXPECT_EQ(GetColor(), 2);
}

TEST_F(GraphState, SettingsReadBackAndBadOnesAreRefused) {
  SetLineStyle(kUserLine, 0x1234, kThickWidth);
  LineSettings l = GetLineSettings();
  EXPECT_EQ(l.style, kUserLine);
  EXPECT_EQ(l.pattern, 0x1234);
  EXPECT_EQ(l.thickness, kThickWidth);
  // Each refused call pairs one bad value with a good one that differs from the current setting,
  // so a half-applied call would show in the style or the thickness.
  SetLineStyle(kSolidLine, 0, 2);  // only 1 and 3 exist
  SetLineStyle(9, 0, kNormWidth);
  EXPECT_EQ(GetLineSettings().style, kUserLine);
  EXPECT_EQ(GetLineSettings().thickness, kThickWidth);
  SetWriteMode(kXorPut);
  SetWriteMode(5);
  EXPECT_EQ(GetWriteMode(), kXorPut);
}

TEST_F(GraphState, BarFillsItsBoxAndNothingElse) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 20, 30, 25}, {30, 25, 10, 20}, {5, 5, 5, 5}, {0, 0, 639, 0}, {639, 479, 600, 470}};
  // The cases cover swapped corners, a single pixel, a full-width row and the screen's last
  // corner.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    ClearViewPort();
    SetFillStyle(kSolidFill, 9);
    Bar(c.x1, c.y1, c.x2, c.y2);
    int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
    int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
    EXPECT_TRUE(FrameIs([&](int x, int y) { return x >= l && x <= r && y >= t && y <= b ? 9 : 0; }));
  }
  ClearViewPort();
  SetFillStyle(kSolidFill, 9);
  // The second bar erases 16 x 16 of these 21 x 21 pixels, leaving an L along the top and left.
  Bar(0, 0, 20, 20);
  SetFillStyle(kEmptyFill, 9);  // empty fill is the background colour
  Bar(5, 5, 20, 20);
  EXPECT_TRUE(FrameIs([](int x, int y) { return x <= 20 && y <= 20 && (x < 5 || y < 5) ? 9 : 0; }));
}

TEST_F(GraphState, DrawingIsRelativeToTheViewportAndClippedToIt) {
  SetViewPort(100, 50, 119, 59, true);
  SetFillStyle(kSolidFill, 4);
  // Lands on screen x 95..105, y 45..53, of which the viewport keeps 100..105 and 50..53.
  Bar(-5, -5, 5, 3);      // reaches out above and to the left
  Bar(15, 8, 1000, 1000); // and out below and to the right
  EXPECT_TRUE(FrameIs([](int x, int y) {
    bool first = x >= 100 && x <= 105 && y >= 50 && y <= 53;
    bool second = x >= 115 && x <= 119 && y >= 58 && y <= 59;
    return first || second ? 4 : 0;
  }));
  ViewPort v = GetViewPort();
  EXPECT_EQ(v.x1, 100);
  EXPECT_EQ(v.y2, 59);

  // Clearing under the old viewport is enough, since clipping kept both bars inside it.
  ClearViewPort();
  SetViewPort(100, 50, 119, 59, false);  // clipping off: only the screen's edges hold
  Bar(-5, -5, 5, 3);
  // Starts at screen (630, 470) and would run to (700, 550), so the screen cuts it at (639, 479).
  Bar(530, 420, 600, 500);
  EXPECT_TRUE(FrameIs([](int x, int y) {
    bool first = x >= 95 && x <= 105 && y >= 45 && y <= 53;
    bool second = x >= 630 && y >= 470;
    return first || second ? 4 : 0;
  }));
}

TEST_F(GraphState, ViewportReachingOffTheScreenStillClips) {
  // Only x 0..9 and y 470..479 of this viewport are on the screen, and the clip must be that
  // overlap.
  SetViewPort(-10, 470, 9, 489, true);
  SetFillStyle(kSolidFill, 2);
  Bar(0, 0, 100, 100);
  EXPECT_TRUE(FrameIs([](int x, int y) { return x <= 9 && y >= 470 ? 2 : 0; }));
  SetViewPort(50, 50, 40, 60, true);  // an empty viewport draws nothing
  // The frame is not cleared first, so the earlier bar must survive unchanged.
  Bar(-100, -100, 100, 100);
  PutPixel(0, 0, 1);
  EXPECT_TRUE(FrameIs([](int x, int y) { return x <= 9 && y >= 470 ? 2 : 0; }));
}

TEST_F(GraphState, PixelsAreViewportRelative) {
  SetViewPort(10, 10, 19, 19, true);
  PutPixel(0, 0, 7);
  PutPixel(9, 9, 8);
  PutPixel(10, 0, 9);  // outside the viewport: clipped
  PutPixel(-1, 0, 9);
  EXPECT_TRUE(FrameIs([](int x, int y) { return x == 10 && y == 10 ? 7 : x == 19 && y == 19 ? 8 : 0; }));
  EXPECT_EQ(GetPixel(0, 0), 7);
  EXPECT_EQ(GetPixel(9, 9), 8);
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(GetPixel(10, 10), 7);
  // Off-screen reads give 0 instead of indexing the frame, where (640, 0) would be the first pixel
  // of row 1.
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(640, 0), 0);
  EXPECT_EQ(GetPixel(0, 480), 0);
  SetViewPort(15, 15, 16, 16, true);
  // 15 + 4 = 19, the pixel given colour 8 above.
  EXPECT_EQ(GetPixel(4, 4), 8);  // reading is not clipped to the viewport
}

TEST_F(GraphState, ClearViewPortClearsOnlyTheViewport) {
  FillWithNoise(3);
  auto before = Frame();
  MoveTo(4, 4);
  // Clipping is off here, yet the clear must still stop at the viewport's edges.
  SetViewPort(200, 100, 299, 149, false);
  // SetViewPort has just sent the position home, so it is moved again; otherwise the zeros below
  // would not show that ClearViewPort resets it.
  MoveTo(4, 4);
  ClearViewPort();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    return x >= 200 && x <= 299 && y >= 100 && y <= 149 ? 0 : before[y * 640 + x];
  }));
}

TEST_F(GraphState, SetViewPortMovesTheCurrentPositionHome) {
  MoveTo(30, 40);
  EXPECT_EQ(GetX(), 30);
  EXPECT_EQ(GetY(), 40);
  SetViewPort(5, 5, 100, 100, true);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
}

TEST_F(GraphState, DrawingTellsTheHostTheFrameChanged) {
  // Only growth of the counter is tested, so an operation may raise it more than once.
  auto changes = [](auto&& draw) {
    uint64_t before = video::adapter().generation();
    draw();
    return video::adapter().generation() > before;
  };
  // A 4 x 4 image takes 4 + 4 planes x 1 byte x 4 rows + 2 = 22 bytes, so 64 is ample.
  uint8_t image[64];
  GetImage(0, 0, 3, 3, image);
  EXPECT_TRUE(changes([] { Bar(0, 0, 3, 3); }));
  EXPECT_TRUE(changes([] { Line(0, 0, 3, 3); }));
  EXPECT_TRUE(changes([] { PutPixel(0, 0, 1); }));
  EXPECT_TRUE(changes([] { OutTextXY(0, 0, "x"); }));
  EXPECT_TRUE(changes([] { PieSlice(10, 10, 0, 360, 4); }));
  EXPECT_TRUE(changes([&] { PutImage(0, 0, image, kCopy); }));
  EXPECT_TRUE(changes([] { ClearViewPort(); }));
  EXPECT_FALSE(changes([] { (void)GetPixel(0, 0); }));
}

}  // namespace
}  // namespace graph
