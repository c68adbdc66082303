// trialien itself in a real window under Xvfb, and without any display.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/host/sdl/tests/x_session.h"

namespace {

using namespace xsession;

const std::string kProgram = std::string(SUITE_BIN_DIR) + "/trialien";

// The sixteen colours of the EGA palette the program starts with.
const std::set<uint32_t> kEgaColours{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

TEST(TrialienWithoutDisplay, SaysSoAndEndsNormally) {
  TempDir dir;
  Process p;
  ASSERT_TRUE(p.Start(kProgram, {}, {"DISPLAY=-", "WAYLAND_DISPLAY=-", "XDG_RUNTIME_DIR=-", "SDL_VIDEODRIVER=-"},
                      dir / "out", dir / "err", dir.path()));
  int code = -1;
  ASSERT_TRUE(p.WaitExit(Ms(20000), code)) << "still running";
  EXPECT_EQ(code, 0) << ReadFile(dir / "err");
  EXPECT_EQ(ReadFile(dir / "out"), "Erreur d'initialisation du système vidéo.\n");
}

TEST(TrialienInAWindow, ShowsItsScreenAndEndsOnAltX) {
  auto missing = MissingPackages(true);
  if (!missing.empty()) {
    std::string list;
    for (const auto& m : missing) list += " " + m;
    GTEST_SKIP() << "no Xvfb session here; install the Debian packages:" << list;
  }
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.Start(1400, 1100, error)) << error;
  Xdo xdo(server);
  ASSERT_TRUE(xdo.Do({"mousemove", "1399", "1099"}));

  struct Case {
    const char* scale;
    int width, height;
  };
  for (const Case& c : {Case{"--scale=1", 640, 480}, Case{"--scale=2", 1280, 960}}) {
    SCOPED_TRACE(c.scale);
    TempDir dir;
    Process p;
    ASSERT_TRUE(p.Start(kProgram, {c.scale}, server.Env(), dir / "out", dir / "err", dir.path()));
    unsigned long window = xdo.WaitWindow(p.pid(), Ms(10000));
    ASSERT_NE(window, 0u) << "no window; stderr: " << ReadFile(dir / "err");

    // Its screen: drawn (mostly not black), in the palette's colours, in several of them.
    Picture picture;
    std::set<uint32_t> colours;
    long lit = 0;
    auto deadline = Clock::now() + Ms(10000);
    do {
      std::this_thread::sleep_for(Ms(50));
      ASSERT_TRUE(CaptureWindow(server, window, picture, error)) << error;
      colours.clear();
      lit = 0;
      for (uint32_t rgb : picture.rgb) {
        colours.insert(rgb);
        lit += rgb != 0;
      }
    } while (lit < long(picture.rgb.size()) / 2 && Clock::now() < deadline);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_GE(lit, long(picture.rgb.size()) / 2) << "mostly black";
    EXPECT_GE(colours.size(), 3u);
    for (uint32_t rgb : colours) EXPECT_TRUE(kEgaColours.count(rgb)) << std::hex << rgb;

    ASSERT_TRUE(xdo.Focus(window));
    ASSERT_TRUE(xdo.Do({"key", "alt+x"}));
    int code = -1;
    ASSERT_TRUE(p.WaitExit(Ms(10000), code)) << "still running after Alt-X";
    EXPECT_EQ(code, 0) << ReadFile(dir / "err");
  }
}

}  // namespace
