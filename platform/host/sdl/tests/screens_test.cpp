// trialien in a real window on the screens of a school: the window fits and is as large as
// it should be, shows what the headless program shows through the same filter, takes a
// click on a button's very edge at any size, goes full screen and back, keeps 4:3 when
// resized, and keeps --scale on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/sdl/scaler.h"
#include "platform/host/sdl/tests/x_session.h"
#include "tests/support/e2e.h"

namespace {

using namespace xsession;
using host::sdl::FrameToPicture;
using host::sdl::ScaleImage;

const std::string kProgram = std::string(SUITE_BIN_DIR) + "/trialien";
// The code dialog first: an exercise and a pupil no score file knows.
const std::vector<std::string> kArgs{"--seed=1", "addition", "ZOE"};
// Its " Lister " button spans 333..406 x 215..232; the dialog around it does nothing.
constexpr int kListerX = 333, kListerY = 215;

std::vector<uint32_t> Colours(const e2e::Screenshot& image) {
  std::vector<uint32_t> rgb;
  for (uint8_t i : image.pixels) rgb.push_back(image.palette.at(i));
  return rgb;
}

// What the program shows headless: its first screen, after a click just outside the
// button's corner, and after a click on the corner pixel (its message box).
struct Reference {
  std::vector<uint32_t> first, outside, onEdge;
};
const Reference& Screens() {
  static const Reference* reference = [] {
    auto* r = new Reference;
    e2e::TempDir dir;
    const std::string script = "screenshot a.png\nclick " + std::to_string(kListerX - 1) + " " +
                               std::to_string(kListerY - 1) + "\nscreenshot b.png\nwait 10\nclick " +
                               std::to_string(kListerX) + " " + std::to_string(kListerY) +
                               "\nscreenshot c.png\nkey Alt-X\n";
    e2e::RunResult run = e2e::RunScript("trialien", script, dir, {"addition", "ZOE"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    e2e::Screenshot a, b, c;
    if (e2e::ReadPng(dir / "a.png", a) && e2e::ReadPng(dir / "b.png", b) &&
        e2e::ReadPng(dir / "c.png", c) && a.width == 640 && a.height == 480)
      *r = {Colours(a), Colours(b), Colours(c)};
    return r;
  }();
  return *reference;
}

// The pointer where the driver puts it at the start, and where a click left it (the hand
// shape reaches 4 pixels left of its hot spot).
constexpr FrameBox kPointerAtStart{318, 238, 338, 258};
constexpr FrameBox PointerAt(int x, int y) { return {x - 6, y - 2, x + 14, y + 18}; }

class TrialienOnAScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = WhyNoSession(true);
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(Screens().first.size(), 640u * 480u) << "no headless screenshots";
  }

  // A server of this size, the X pointer in its corner (away from the window), and
  // trialien on it with its window shown.
  void Start(int w, int h, const std::vector<std::string>& args) {
    server_ = std::make_unique<Xvfb>();
    std::string error;
    ASSERT_TRUE(server_->Start(w, h, error)) << error;
    xdo_ = std::make_unique<Xdo>(*server_);
    ASSERT_TRUE(xdo_->Do({"mousemove", std::to_string(w - 1), std::to_string(h - 1)}));
    ASSERT_TRUE(program_.Start(kProgram, args, server_->Env(), dir_ / "out", dir_ / "err",
                               dir_.path()));
    window_ = xdo_->WaitWindow(program_.pid(), Ms(10000));
    ASSERT_NE(window_, 0u) << "no window; stderr: " << ReadFile(dir_ / "err");
    screenW_ = w, screenH_ = h;
  }

  // The window shows `frame` through the filter at its size, bars around it.
  std::string Shows(const std::vector<uint32_t>& frame, FrameBox pointer) {
    Xdo::Geometry g = xdo_->GetGeometry(window_);
    const host::sdl::Area a = host::sdl::PictureArea(g.w, g.h);
    return WaitForPicture(*server_, window_, 640, 480, ScaleImage(frame, 640, 480, a.w, a.h),
                          pointer, Ms(10000), picture_);
  }

  void ExpectOnScreen(const Xdo::Geometry& g) {
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.w, screenW_);
    EXPECT_LE(g.y + g.h, screenH_);
  }

  // Window pixel of the picture that shows frame pixel (x, y).
  std::vector<std::string> At(int x, int y) const {
    const host::sdl::Area a = host::sdl::PictureArea(picture_.width, picture_.height);
    return {std::to_string(a.x + FrameToPicture(x, 640, a.w)),
            std::to_string(a.y + FrameToPicture(y, 480, a.h))};
  }

  bool Key(const std::string& key) {
    return xdo_->Focus(window_) && xdo_->Do({"key", key});
  }

  void Quit() {
    ASSERT_TRUE(Key("alt+x"));
    int code = -1;
    ASSERT_TRUE(program_.WaitExit(Ms(10000), code)) << "still running after Alt-X";
    EXPECT_EQ(code, 0) << ReadFile(dir_ / "err");
  }

  void TearDown() override {
    program_.Kill();
    xdo_.reset();
    server_.reset();
  }

  std::unique_ptr<Xvfb> server_;
  std::unique_ptr<Xdo> xdo_;
  TempDir dir_;
  Process program_;
  unsigned long window_ = 0;
  int screenW_ = 0, screenH_ = 0;
  Picture picture_;
};

TEST_F(TrialienOnAScreen, FitsShowsTheFilteredFrameAndTakesAClickOnAButtonsEdge) {
  const Reference& r = Screens();
  ASSERT_EQ(r.outside, r.first) << "headless, the click outside the button did something";
  ASSERT_NE(r.onEdge, r.first) << "headless, the click on the button's corner did nothing";
  struct Case {
    int screenW, screenH, windowW, windowH;  // factors 1.125, 1.4375 and 2.025
  };
  for (const Case& c : {Case{800, 600, 720, 540}, {1366, 768, 920, 690}, {1920, 1080, 1296, 972}}) {
    SCOPED_TRACE("screen " + std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
    ASSERT_NO_FATAL_FAILURE(Start(c.screenW, c.screenH, kArgs));
    const Xdo::Geometry g = xdo_->GetGeometry(window_);
    EXPECT_EQ(g.w, c.windowW);
    EXPECT_EQ(g.h, c.windowH);
    ExpectOnScreen(g);
    EXPECT_EQ(Shows(r.first, kPointerAtStart), "");

    const std::string id = std::to_string(window_);
    std::vector<std::string> outside = At(kListerX - 1, kListerY - 1), edge = At(kListerX, kListerY);
    ASSERT_TRUE(xdo_->Do({"mousemove", "--window", id, outside[0], outside[1], "click", "1"}));
    // Not so soon that the two would make a double click.
    ASSERT_TRUE(xdo_->Do({"sleep", "0.5", "mousemove", "--window", id, edge[0], edge[1], "click", "1"}));
    // Had the first click hit the button, or the second missed it, the screen would differ.
    EXPECT_EQ(Shows(r.onEdge, PointerAt(kListerX, kListerY)), "");
    ASSERT_NO_FATAL_FAILURE(Quit());
    TearDown();
  }
}

// Neither key reaches the program: its screen stays as it was.
TEST_F(TrialienOnAScreen, F11FillsTheScreenAltEnterRestoresAndAResizeKeeps4By3) {
  ASSERT_NO_FATAL_FAILURE(Start(1366, 768, kArgs));
  const std::vector<uint32_t>& first = Screens().first;
  const Xdo::Geometry windowed = xdo_->GetGeometry(window_);
  ASSERT_EQ(Shows(first, kPointerAtStart), "");
  ASSERT_TRUE(Key("F11"));  // Focus leaves the pointer at the window's corner
  const FrameBox corner{0, 0, 20, 20};
  EXPECT_EQ(xdo_->WaitSize(window_, 1366, 768, Ms(5000)), (Xdo::Geometry{0, 0, 1366, 768}));
  // The pointer has not moved on the desktop: it stands on another pixel of the picture.
  const int px = (windowed.x - 171) * 640 / 1024, py = windowed.y * 480 / 768;
  EXPECT_EQ(Shows(first, {px - 1, py - 1, px + 20, py + 20}), "");  // 1024x768, black bars

  ASSERT_TRUE(Key("alt+Return"));  // Enter alone would answer the dialog
  EXPECT_EQ(xdo_->WaitSize(window_, windowed.w, windowed.h, Ms(5000)), windowed);
  EXPECT_EQ(Shows(first, corner), "");

  ASSERT_TRUE(xdo_->Do({"windowsize", std::to_string(window_), "777", "555"}));
  EXPECT_EQ(xdo_->WaitSize(window_, 777, 555, Ms(5000)).w, 777);
  EXPECT_EQ(Shows(first, corner), "");  // 740x555, 18 columns of black at each side
  EXPECT_EQ(picture_.width, 777);
  ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(TrialienOnAScreen, AScaleThatDoesNotFitIsReducedAndSaidSo) {
  ASSERT_NO_FATAL_FAILURE(Start(1280, 1024, {"--scale=3"}));
  const Xdo::Geometry g = xdo_->WaitSize(window_, 1280, 960, Ms(5000));
  EXPECT_EQ(g.w, 1280);
  EXPECT_EQ(g.h, 960);
  ExpectOnScreen(g);
  EXPECT_EQ(ReadFile(dir_ / "err"),
            "trialien : la fenêtre agrandie 3 fois ne tient pas sur l'écran (1280x1024) ; "
            "elle est agrandie 2 fois.\n");
  ASSERT_NO_FATAL_FAILURE(Quit());
}

}  // namespace
