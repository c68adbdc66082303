// The window host's picture and input, driven without SDL: the frame composed into plain
// memory, the input queue feeding the real mouse driver and keyboard buffer.
#include "platform/host/sdl/frame_composer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/colours/colour_map.h"
#include "platform/host/sdl/input_queue.h"
#include "platform/host/sdl/tests/test_frame.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/step.h"
#include "platform/video/adapter.h"

namespace host::sdl {
namespace {

uint32_t SameRgb(uint32_t rgb) { return rgb; }

// A window's pixels in memory, 0xRRGGBB.
struct Picture {
  Picture(int w, int h) : w(w), h(h), pixels(size_t(w) * size_t(h), 0x123456) {}
  Target target() { return {pixels.data(), w, h, size_t(w)}; }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
  int w, h;
  std::vector<uint32_t> pixels;
};

class FrameComposerTest : public ::testing::Test {
 protected:
  FrameComposerTest() {
    video::adapter().SetMode(video::kVga);
    input::mouse().Reset();
    input::mouse().SetShape(probe::Arrow());
  }
  ~FrameComposerTest() override {
    colours::SetMode(colours::Mode::kStandard);
    video::adapter().SetMode(video::kText);
  }
  std::vector<Area> Compose(Picture& p) {
    std::vector<Area> changed;
    composer_.Compose(p.target(), SameRgb, changed);
    return changed;
  }
  static uint32_t Rgb(uint8_t index) { return video::adapter().ToRgb(index); }
  static bool Inside(const std::vector<Area>& areas, int x, int y) {
    for (const Area& a : areas)
      if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) return true;
    return false;
  }

  FrameComposer composer_;
};

TEST_F(FrameComposerTest, ThePointerIsDrawnOverTheFrameNeverIntoIt) {
  probe::Fill(0, 0, 639, 479, 1);
  input::mouse().MoveTo(200, 100);
  input::mouse().Show();
  Picture p(640, 480);
  EXPECT_EQ(Compose(p), (std::vector<Area>{{0, 0, 640, 480}})) << "the first picture is whole";
  // The arrow's first rows at the hot spot: screen masks 3FFF 1FFF, cursor masks 0 4000.
  EXPECT_EQ(p.at(200, 100), 0x000000u);
  EXPECT_EQ(p.at(202, 100), Rgb(1));
  EXPECT_EQ(p.at(201, 101), 0xFFFFFFu);
  EXPECT_EQ(p.at(300, 300), Rgb(1));
  EXPECT_EQ(video::adapter().Pixel(201, 101), 1) << "video memory keeps the frame";

  input::mouse().Hide();
  const std::vector<Area> changed = Compose(p);
  EXPECT_EQ(p.at(201, 101), Rgb(1));
  EXPECT_TRUE(Inside(changed, 201, 101));
  EXPECT_FALSE(Inside(changed, 300, 300)) << "only where the pointer was";
}

TEST_F(FrameComposerTest, OnlyWhatChangedIsRepaintedAndTheBarsStayBlack) {
  probe::Fill(0, 0, 639, 479, 1);
  Picture p(1000, 600);  // wider than 4:3: black bars left and right
  Compose(p);
  const Area area = PictureArea(1000, 600);
  EXPECT_EQ(p.at(0, 300), 0x000000u);
  EXPECT_EQ(p.at(999, 300), 0x000000u);
  EXPECT_EQ(p.at(area.x + area.w / 2, 300), Rgb(1));
  EXPECT_TRUE(Compose(p).empty()) << "nothing changed";

  probe::Fill(10, 10, 12, 12, 4);
  const std::vector<Area> changed = Compose(p);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_TRUE(Inside(changed, area.x + 11 * area.w / 640, area.y + 11 * area.h / 480));
  EXPECT_LE(changed[0].w * changed[0].h, 16 * 16);
  EXPECT_EQ(p.at(area.x + 11 * area.w / 640, area.y + 11 * area.h / 480), Rgb(4));

  composer_.RepaintAll();
  EXPECT_EQ(Compose(p), (std::vector<Area>{{0, 0, 1000, 600}}));
}

TEST_F(FrameComposerTest, AColourModeChangesThePictureNotTheFrame) {
  probe::Fill(0, 0, 639, 479, 1);
  Picture p(640, 480);
  Compose(p);
  ASSERT_EQ(p.at(5, 5), Rgb(1));
  colours::SetMode(colours::Mode::kContrast);
  ASSERT_NE(colours::Presented(Rgb(1)), Rgb(1));
  EXPECT_EQ(Compose(p), (std::vector<Area>{{0, 0, 640, 480}})) << "every colour may differ";
  EXPECT_EQ(p.at(5, 5), colours::Presented(Rgb(1)));
  EXPECT_EQ(video::adapter().Pixel(5, 5), 1);
}

class InputQueueTest : public ::testing::Test {
 protected:
  InputQueueTest() {
    video::adapter().SetMode(video::kVga);
    input::keyboard().Clear();
    input::mouse().Reset();
    input::mouse().Query();
  }
  ~InputQueueTest() override {
    input::keyboard().Clear();
    video::adapter().SetMode(video::kText);
  }
  InputQueue queue_;
};

// A quick click between two polls of the program is seen whole: the press waits until the
// program has read the move before it, the release until it has read the press.
TEST_F(InputQueueTest, EveryPressAndReleaseWaitsUntilTheProgramHasReadTheOneBefore) {
  auto& mouse = input::mouse();
  queue_.Move(10, 10);
  queue_.Move(30, 40);  // moves in a row: only where it ends matters
  queue_.Button(1, true, 30, 40);
  queue_.Button(1, false, 30, 40);
  EXPECT_TRUE(queue_.Feed());
  EXPECT_EQ(mouse.status().x, 30);
  EXPECT_EQ(mouse.status().buttons, 0) << "the press waits for the move to be read";
  EXPECT_FALSE(queue_.Feed());
  EXPECT_EQ(mouse.Query().buttons, 0);
  EXPECT_TRUE(queue_.Feed());
  EXPECT_EQ(mouse.status().buttons, 1);
  EXPECT_FALSE(queue_.Feed()) << "the release waits for the press to be read";
  EXPECT_EQ(mouse.Query().buttons, 1);
  EXPECT_TRUE(queue_.Feed());
  EXPECT_EQ(mouse.Query().buttons, 0);
  EXPECT_TRUE(input::AllTaken());
}

TEST_F(InputQueueTest, KeysWaitForRoomInTheBufferAndALostFocusReleasesTheButtons) {
  for (int i = 0; i < 20; ++i) queue_.keys().push_back(uint16_t('a' + i));
  EXPECT_TRUE(queue_.Feed());
  int read = 0;
  while (input::keyboard().KeyWaiting()) {
    EXPECT_EQ(input::keyboard().ReadKey() & 0xFF, 'a' + read);
    ++read;
  }
  EXPECT_LT(read, 20) << "the BIOS buffer holds fewer";
  EXPECT_TRUE(queue_.Feed());
  while (input::keyboard().KeyWaiting()) {
    EXPECT_EQ(input::keyboard().ReadKey() & 0xFF, 'a' + read);
    ++read;
  }
  EXPECT_EQ(read, 20);

  queue_.Button(2, true, 5, 5);
  queue_.Feed();
  input::mouse().Query();
  queue_.Feed();
  ASSERT_EQ(input::mouse().Query().buttons, 2);
  queue_.ReleaseAll();
  queue_.Feed();
  EXPECT_EQ(input::mouse().Query().buttons, 0);
}

}  // namespace
}  // namespace host::sdl
