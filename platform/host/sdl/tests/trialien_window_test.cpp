// trialien itself in a real window under Xvfb, and without any display.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sdl/tests/x_session.h"

namespace {

using namespace xsession;

const std::string kProgram = std::string(SUITE_BIN_DIR) + "/trialien";

TEST(TrialienWithoutDisplay, SaysSoAndEndsWithAFailure) {
  TempDir dir;
  Process p;
  ASSERT_TRUE(p.Start(kProgram, {}, {"DISPLAY=-", "WAYLAND_DISPLAY=-", "XDG_RUNTIME_DIR=-", "SDL_VIDEODRIVER=-"},
                      dir / "out", dir / "err", dir.path()));
  int code = -1;
  ASSERT_TRUE(p.WaitExit(Ms(20000), code)) << "still running";
  EXPECT_EQ(code, 1) << ReadFile(dir / "err");  // a menu or a script sees it failed
  EXPECT_EQ(ReadFile(dir / "out"), "Erreur d'initialisation du système vidéo.\n");
}

// Captures the window until its picture stops changing; false after the timeout.
bool SettledPicture(const Xvfb& server, unsigned long window, Picture& picture, std::string& error) {
  Picture last;
  auto deadline = Clock::now() + Ms(10000);
  do {
    std::this_thread::sleep_for(Ms(100));
    if (!CaptureWindow(server, window, picture, error)) return false;
    if (picture.rgb == last.rgb) return true;
    last = picture;
  } while (Clock::now() < deadline);
  error = "the picture kept changing";
  return false;
}

// Waits for the program's window and gives it the keyboard.
void FocusedWindow(Xdo& xdo, const Process& p, const TempDir& dir, unsigned long& window) {
  window = xdo.WaitWindow(p.pid(), Ms(10000));
  ASSERT_NE(window, 0u) << "no window; stderr: " << ReadFile(dir / "err");
  ASSERT_TRUE(xdo.Focus(window));
}

// Alt-X ends the program, and with success.
void EndsOnAltX(Xdo& xdo, Process& p, const TempDir& dir) {
  ASSERT_TRUE(xdo.Do({"key", "alt+x"}));
  int code = -1;
  ASSERT_TRUE(p.WaitExit(Ms(10000), code)) << "still running after Alt-X";
  EXPECT_EQ(code, 0) << ReadFile(dir / "err");
}

TEST(TrialienInAWindow, ShowsItsScreenAtEachScaleAndEndsOnAltX) {
  std::string why = WhyNoSession(true);
  if (!why.empty()) GTEST_SKIP() << why;
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.Start(1400, 1100, error)) << error;
  Xdo xdo(server);
  ASSERT_TRUE(xdo.Do({"mousemove", "1399", "1099"}));  // away from the window

  struct Case {
    const char* scale;
    int width, height;
  };
  const Case cases[] = {{"--scale=1", 640, 480}, {"--scale=2", 1280, 960}};
  Picture pictures[2];
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.scale);
    TempDir dir;
    Process p;
    ASSERT_TRUE(p.Start(kProgram, {c.scale}, server.Env(), dir / "out", dir / "err", dir.path()));
    unsigned long window = xdo.WaitWindow(p.pid(), Ms(10000));
    ASSERT_NE(window, 0u) << "no window; stderr: " << ReadFile(dir / "err");

    Picture& picture = pictures[i];
    ASSERT_TRUE(SettledPicture(server, window, picture, error)) << error;
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    // Its screen is drawn: not an empty screen, and in several colours.
    std::set<uint32_t> colours(picture.rgb.begin(), picture.rgb.end());
    long lit = 0;
    for (uint32_t rgb : picture.rgb) lit += rgb != 0;
    EXPECT_GE(lit, long(picture.rgb.size()) / 10) << "an empty screen";
    EXPECT_GE(colours.size(), 3u);

    ASSERT_TRUE(xdo.Focus(window));
    ASSERT_NO_FATAL_FAILURE(EndsOnAltX(xdo, p, dir));
  }
  // The same screen at both scales, each pixel doubled.
  const Picture &one = pictures[0], &two = pictures[1];
  long differ = 0;
  for (int y = 0; y < one.height; ++y)
    for (int x = 0; x < one.width; ++x)
      for (int k = 0; k < 4; ++k) differ += two.At(2 * x + k % 2, 2 * y + k / 2) != one.At(x, y);
  EXPECT_LT(differ, long(two.rgb.size()) / 100) << "pixels that differ";
}

}  // namespace

namespace {

// A pupil at the real window: types a code, answers the registration question with a
// click, and leaves with Alt-X; every step shows on the window.
TEST(TrialienInAWindow, TakesKeysAndClicks) {
  std::string why = WhyNoSession(true);
  if (!why.empty()) GTEST_SKIP() << why;
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.Start(1000, 800, error)) << error;
  Xdo xdo(server);
  TempDir dir;
  Process p;
  // An exercise and a pupil code that no score file knows: the code dialog comes first.
  ASSERT_TRUE(p.Start(kProgram, {"--scale=1", "addition", "ZOE"}, server.Env(), dir / "out",
                      dir / "err", dir.path()));
  unsigned long window = 0;
  ASSERT_NO_FATAL_FAILURE(FocusedWindow(xdo, p, dir, window));
  Picture asked, typed, question, answered;
  ASSERT_TRUE(SettledPicture(server, window, asked, error)) << error;

  ASSERT_TRUE(xdo.Do({"type", "--delay", "30", "zoe"}));
  ASSERT_TRUE(SettledPicture(server, window, typed, error)) << error;
  EXPECT_NE(typed.rgb, asked.rgb) << "the typed code does not show";

  ASSERT_TRUE(xdo.Do({"key", "Return"}));
  ASSERT_TRUE(SettledPicture(server, window, question, error)) << error;
  EXPECT_NE(question.rgb, typed.rgb) << "no registration question";

  // "  NON  " of the registration question, centred on a 640x480 screen.
  ASSERT_TRUE(xdo.Do({"mousemove", "--window", std::to_string(window), "376", "264"}));
  ASSERT_TRUE(xdo.Do({"click", "1"}));
  ASSERT_TRUE(SettledPicture(server, window, answered, error)) << error;
  EXPECT_NE(answered.rgb, question.rgb) << "the click was not taken";
  EXPECT_TRUE(p.Running());

  ASSERT_NO_FATAL_FAILURE(EndsOnAltX(xdo, p, dir));
  EXPECT_FALSE(std::filesystem::exists(dir / "ZOE.sco"));
}

}  // namespace

namespace {

// The options for every pupil in a real window: the contrast colours reach the window
// (the code window's grey is the darker one), the voice opens SDL's dummy audio device
// and speaks, and F12 is the host's own key: the picture does not change.
TEST(TrialienInAWindow, ShowsTheColourModeAndReadsAloudWithF12NeverSeen) {
  std::string why = WhyNoSession(true);
  if (!why.empty()) GTEST_SKIP() << why;
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.Start(1000, 800, error)) << error;
  Xdo xdo(server);
  TempDir dir;
  Process p;
  std::vector<std::string> env = server.Env();
  env.push_back("SDL_AUDIODRIVER=dummy");
  ASSERT_TRUE(p.Start(kProgram, {"--scale=1", "--voix", "--sons", "--couleurs=contraste",
                                 "--parole=lu.txt", "addition", "ZOE"},
                      env, dir / "out", dir / "err", dir.path()));
  unsigned long window = 0;
  ASSERT_NO_FATAL_FAILURE(FocusedWindow(xdo, p, dir, window));
  Picture asked, after;
  ASSERT_TRUE(SettledPicture(server, window, asked, error)) << error;
  std::set<uint32_t> colours(asked.rgb.begin(), asked.rgb.end());
  EXPECT_TRUE(colours.count(0x767676)) << "the contrast grey of the code window";
  EXPECT_FALSE(colours.count(0xAAAAAA)) << "the standard grey";

  ASSERT_TRUE(xdo.Do({"mousemove", "--window", std::to_string(window), "320", "196"}));
  ASSERT_TRUE(xdo.Do({"key", "F12"}));
  ASSERT_TRUE(SettledPicture(server, window, after, error)) << error;
  EXPECT_TRUE(p.Running());
  // Only the pointer moved: the rest of the picture is the same.
  long differ = 0;
  for (size_t i = 0; i < after.rgb.size(); ++i) differ += after.rgb[i] != asked.rgb[i];
  EXPECT_LT(differ, 400) << "F12 reached the program";

  ASSERT_NO_FATAL_FAILURE(EndsOnAltX(xdo, p, dir));
  EXPECT_EQ(ReadFile(dir / "err").find("son :"), std::string::npos) << ReadFile(dir / "err");
  // The code window said when it opened, and again under the pointer with F12.
  EXPECT_EQ(ReadFile(dir / "lu.txt"), "Entre ton code :\nEntre ton code :\n");
}

}  // namespace
