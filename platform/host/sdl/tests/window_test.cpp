// The SDL host in a real window: the probe program under Xvfb, typed at and clicked with
// xdotool, looked at with xwd.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sdl/scaler.h"
#include "platform/host/sdl/tests/x_session.h"

namespace {

using namespace xsession;

constexpr int kScreenW = 1400, kScreenH = 1100;  // the largest whole factor is 2
constexpr uint32_t kBlue = 0x0000AA, kYellow = 0xFFFF55, kRed = 0xAA0000, kGreen = 0x00AA00,
                   kWhite = 0xFFFFFF, kBlack = 0x000000;

std::string Hex(uint32_t rgb) {
  char s[16];
  std::snprintf(s, sizeof s, "%06X", rgb);
  return s;
}

class WindowTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    std::string why = WhyNoSession(true);
    if (!why.empty()) GTEST_SKIP() << why;
    if (!server_) {
      auto x = std::make_unique<Xvfb>();
      std::string error;
      ASSERT_TRUE(x->Start(kScreenW, kScreenH, error)) << error;
      server_ = std::move(x);
    }
    xdo_ = std::make_unique<Xdo>(*server_);
  }

  // Starts the probe and waits for its window and its picture.
  void Start(const std::vector<std::string>& args) {
    // The X pointer away from where windows appear, so that only the test moves it there.
    ASSERT_TRUE(xdo_->Do({"mousemove", std::to_string(kScreenW - 1), std::to_string(kScreenH - 1)}));
    // The test gives the window the focus and clicks at once; SDL drops a click that comes
    // within moments of the focus, as the one that activated the window, and on a loaded
    // machine the program takes the focus that late. Clicks are what is tested here.
    std::vector<std::string> env = server_->Env();
    env.push_back("SDL_MOUSE_FOCUS_CLICKTHROUGH=1");
    ASSERT_TRUE(probe_.Start(PROBE_PROGRAM, args, env, dir_ / "out", dir_ / "err"));
    window_ = xdo_->WaitWindow(probe_.pid(), Ms(10000));
    ASSERT_NE(window_, 0u) << "no window; stderr: " << ReadFile(dir_ / "err");
    ASSERT_TRUE(WaitOutput("ready", Ms(10000)));
    std::istringstream ready(Lines("ready").front());
    std::string word;
    ready >> word >> frameW_ >> frameH_;
  }

  std::vector<std::string> Lines(const std::string& prefix) const {
    std::istringstream in(ReadFile(dir_ / "out"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  // True once `count` lines of the output are `line` or begin with `line` and a blank.
  bool WaitOutput(const std::string& line, Ms timeout, size_t count = 1) const {
    auto deadline = Clock::now() + timeout;
    for (;;) {
      size_t n = 0;
      for (const auto& l : Lines(line)) n += l == line || l[line.size()] == ' ';
      if (n >= count) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(Ms(10));
    }
  }

  // Window point showing the frame pixel (x, y): the first window pixel of its block.
  int WindowX(int x) const { return (x * picture_.width + frameW_ - 1) / frameW_; }
  int WindowY(int y) const { return (y * picture_.height + frameH_ - 1) / frameH_; }
  uint32_t FrameAt(int x, int y) const { return picture_.At(WindowX(x), WindowY(y)); }

  struct Point {
    int x, y;
    uint32_t rgb;
  };
  // Captures the window until the frame pixels show the colours (the program may not have
  // presented yet); on failure names the first that differs.
  ::testing::AssertionResult Shows(const std::vector<Point>& points, Ms timeout = Ms(5000)) {
    auto deadline = Clock::now() + timeout;
    std::string why;
    do {
      std::string error;
      if (!CaptureWindow(*server_, window_, picture_, error)) {
        why = error;
      } else {
        why.clear();
        for (const Point& p : points)
          if (FrameAt(p.x, p.y) != p.rgb) {
            why = "frame pixel " + std::to_string(p.x) + "," + std::to_string(p.y) + " is " +
                  Hex(FrameAt(p.x, p.y)) + ", not " + Hex(p.rgb);
            break;
          }
        if (why.empty()) return ::testing::AssertionSuccess();
      }
      std::this_thread::sleep_for(Ms(20));
    } while (Clock::now() < deadline);
    return ::testing::AssertionFailure() << why;
  }

  bool Key(const std::string& keys) {
    return xdo_->Do({"key", "--delay", "20", keys});
  }

  // Alt-X ends the program with exit code 0.
  void Quit() {
    ASSERT_TRUE(xdo_->Focus(window_));
    ASSERT_TRUE(Key("alt+x"));
    int code = -1;
    ASSERT_TRUE(probe_.WaitExit(Ms(10000), code)) << "still running after Alt-X";
    EXPECT_EQ(code, 0) << ReadFile(dir_ / "err");
    EXPECT_TRUE(WaitOutput("bye", Ms(0)));
  }

  static std::unique_ptr<Xvfb> server_;
  std::unique_ptr<Xdo> xdo_;
  TempDir dir_;
  Process probe_;
  unsigned long window_ = 0;
  int frameW_ = 0, frameH_ = 0;
  Picture picture_;
};

std::unique_ptr<Xvfb> WindowTest::server_;

// The probe's picture in its colours, as the frame holds it.
std::vector<uint32_t> ProbeFrame(int w, int h) {
  std::vector<uint32_t> rgb(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = x < w / 2 ? kBlue : kYellow;
      if (x >= 100 && x <= 119 && y >= 100 && y <= 119) c = kRed;
      if (y == h - 1) c = kWhite;
      rgb[size_t(y) * size_t(w) + size_t(x)] = c;
    }
  return rgb;
}

TEST_F(WindowTest, ShowsTheFrameInA4By3WindowOfTheScale) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
  };
  const Case cases[] = {
      {{"--scale=1"}, 640, 480},
      {{"--scale=2"}, 1280, 960},
      {{"--scale=1", "/EGA"}, 640, 480},  // 350 rows stretched to 480
      {{}, 1260, 945},                    // 90 % of 1400x1100, kept 4:3
  };
  for (const Case& c : cases) {
    std::string args;
    for (const auto& a : c.args) args += a + " ";
    SCOPED_TRACE("arguments: " + args);
    ASSERT_NO_FATAL_FAILURE(Start(c.args));
    // The filter's picture of the frame, but where the pointer sits (the driver's centre).
    const std::vector<uint32_t> expected =
        host::sdl::ScaleImage(ProbeFrame(frameW_, frameH_), frameW_, frameH_, c.width, c.height);
    const FrameBox pointer{frameW_ / 2 - 1, frameH_ / 2 - 1, frameW_ / 2 + 17, frameH_ / 2 + 17};
    EXPECT_EQ(WaitForPicture(*server_, window_, frameW_, frameH_, expected, pointer, Ms(5000),
                             picture_),
              "");
    EXPECT_EQ(picture_.width, c.width);
    EXPECT_EQ(picture_.height, c.height);
    ASSERT_NO_FATAL_FAILURE(Quit());
  }
}

TEST_F(WindowTest, KeysAndTextReachTheProgramAsBiosCodes) {
  struct Case {
    const char* key;  // xdotool's name
    int code;
  };
  const Case cases[] = {
      {"Return", 13},      {"KP_Enter", 13},   {"Escape", 27},      {"Tab", 9},
      {"shift+Tab", 271},  {"BackSpace", 8},   {"Up", 328},         {"Down", 336},
      {"Left", 331},       {"Right", 333},     {"Home", 327},       {"End", 335},
      {"Prior", 329},      {"Next", 337},      {"Insert", 338},     {"Delete", 339},
      {"ctrl+Prior", 388}, {"ctrl+Next", 374}, {"F1", 315},         {"F9", 323},
      {"F10", 324},        {"alt+F1", 360},    {"alt+q", 272},      {"alt+l", 294},
      {"alt+i", 279},      {"ctrl+y", 25},     {"a", 'a'},          {"shift+a", 'A'},
      {"space", ' '},
  };
  ASSERT_NO_FATAL_FAILURE(Start({"--scale=1"}));
  ASSERT_TRUE(xdo_->Focus(window_));
  std::vector<std::string> args{"key", "--delay", "20"};
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    args.push_back(c.key);
    expected.push_back("key " + std::to_string(c.code));
  }
  ASSERT_TRUE(xdo_->Do(args));
  // Typed text in code page 437; the euro sign has no place there.
  ASSERT_TRUE(xdo_->Do({"type", "--delay", "20", "é€b"}));
  for (int code : {0x82, int('b')}) expected.push_back("key " + std::to_string(code));
  ASSERT_TRUE(WaitOutput("key 98", Ms(10000)));
  std::vector<std::string> got = Lines("key ");
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], expected[i]) << "after " << (i ? expected[i - 1] : "nothing");
  ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(WindowTest, MouseIsReportedInScreenPixelsWithEveryClick) {
  struct Case {
    std::vector<std::string> args;
    int wx, wy;  // window pixel
    int x, y;    // screen pixel
  };
  const Case cases[] = {
      {{"--scale=2"}, 401, 201, 200, 100},
      {{"--scale=1", "/EGA"}, 320, 479, 320, 349},
      {{"--scale=1", "/EGA"}, 10, 240, 10, 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("window pixel " + std::to_string(c.wx) + "," + std::to_string(c.wy));
    ASSERT_NO_FATAL_FAILURE(Start(c.args));
    ASSERT_TRUE(xdo_->Focus(window_));
    ASSERT_TRUE(xdo_->Do({"mousemove", "--window", std::to_string(window_), std::to_string(c.wx),
                          std::to_string(c.wy)}));
    std::string at = "mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + " ";
    ASSERT_TRUE(WaitOutput(at + "0", Ms(5000)));
    // Press and release of one click come in together: the program still sees both.
    ASSERT_TRUE(xdo_->Do({"click", "1", "click", "3"}));
    ASSERT_TRUE(WaitOutput(at + "0", Ms(5000), 3)) << ReadFile(dir_ / "out");
    std::vector<std::string> got = Lines("mouse ");
    size_t first = 0;
    while (first < got.size() && got[first] != at + "0") ++first;
    std::vector<std::string> after(got.begin() + long(first), got.end());
    EXPECT_EQ(after, (std::vector<std::string>{at + "0", at + "1", at + "0", at + "2", at + "0"}));
    ASSERT_NO_FATAL_FAILURE(Quit());
  }
}

// A window that changes size under a still pointer gets no motion from X: the pointer the
// program sees (and draws) follows the picture at once, so a click lands where it shows.
TEST_F(WindowTest, PointerFollowsThePictureWhenTheWindowChangesSize) {
  ASSERT_NO_FATAL_FAILURE(Start({"--scale=1"}));
  ASSERT_TRUE(xdo_->Focus(window_));
  ASSERT_TRUE(xdo_->Do({"mousemove", "--window", std::to_string(window_), "320", "240"}));
  ASSERT_TRUE(WaitOutput("mouse 320 240 0", Ms(5000)));
  ASSERT_TRUE(xdo_->Do({"windowsize", std::to_string(window_), "1280", "960"}));
  EXPECT_EQ(xdo_->WaitSize(window_, 1280, 960, Ms(5000)).w, 1280);
  EXPECT_TRUE(WaitOutput("mouse 160 120 0", Ms(5000))) << ReadFile(dir_ / "out");
  ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(WindowTest, PointerIsDrawnOverTheFrameAndNeverIntoIt) {
  ASSERT_NO_FATAL_FAILURE(Start({"--scale=1"}));
  ASSERT_TRUE(xdo_->Focus(window_));
  ASSERT_TRUE(xdo_->Do({"mousemove", "--window", std::to_string(window_), "200", "100"}));
  ASSERT_TRUE(WaitOutput("mouse 200 100 0", Ms(5000)));
  // The arrow: black edge, white inside, the frame around it.
  const std::vector<Point> arrow{{200, 100, kBlack}, {201, 101, kWhite}, {200, 101, kBlack},
                                 {202, 100, kBlue},  {216, 100, kBlue}};
  EXPECT_TRUE(Shows(arrow));
  ASSERT_TRUE(Key("p"));
  EXPECT_TRUE(WaitOutput("pixel 1", Ms(5000)));
  ASSERT_TRUE(Key("h"));
  EXPECT_TRUE(Shows({{200, 100, kBlue}, {201, 101, kBlue}}));
  ASSERT_TRUE(Key("s"));
  EXPECT_TRUE(Shows(arrow));
  ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(WindowTest, ShowsWhatTheProgramChanges) {
  ASSERT_NO_FATAL_FAILURE(Start({"--scale=1"}));
  ASSERT_TRUE(Shows({{110, 110, kRed}}));
  ASSERT_TRUE(xdo_->Focus(window_));
  ASSERT_TRUE(Key("c"));
  EXPECT_TRUE(Shows({{110, 110, kGreen}, {50, 50, kBlue}}));
  ASSERT_TRUE(Key("r"));  // palette register 1 to white
  EXPECT_TRUE(Shows({{50, 50, kWhite}, {600, 50, kYellow}}));
  ASSERT_NO_FATAL_FAILURE(Quit());
}

}  // namespace
