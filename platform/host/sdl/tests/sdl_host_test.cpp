// The SDL host in this process, on SDL's dummy video driver: its window surface is plain
// memory, and input is what the test pushes into SDL's event queue.
#include "platform/host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/host/sdl/sdl_audio.h"
#include "platform/host/sdl/tests/test_frame.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
#include "platform/video/adapter.h"

namespace host::sdl {
namespace {

TEST(SdlTicks, CountFromMidnightAt18Point2ASecond) {
  struct Case {
    uint32_t ms, ticks, msToNext;
  };
  const Case cases[] = {
      {0, 0, 55},          {54, 0, 1},         {55, 1, 55},        {1000, 18, 44},
      {43200000, 786520, 55}, {86399999, 1573039, 1}, {86400000, 0, 55},  // midnight again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ms since midnight " + std::to_string(c.ms));
    EXPECT_EQ(TicksAt(c.ms), c.ticks);
    EXPECT_EQ(MsToNextTick(c.ms), c.msToNext);
  }
}

TEST(SdlGeometry, WindowSizesForTheScreen) {
  struct Case {
    int w, h;  // usable desktop area
    int scale;
    Size window;
  };
  const Case cases[] = {
      {800, 600, 1, {720, 540}},      {1366, 768, 1, {920, 690}},
      {1920, 1080, 2, {1296, 972}},   {1280, 1024, 2, {1152, 864}},
      {3840, 2160, 4, {2592, 1944}},  {1400, 1100, 2, {1260, 945}},
      {1366, 705, 1, {844, 633}},     // panels take some of the screen
      {680, 500, 1, {640, 480}},      // 90 % is too small: 640x480 still fits
      {600, 400, 1, {532, 399}},      // a screen smaller than 640x480
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(FitScale(c.w, c.h), c.scale);
    EXPECT_EQ(DefaultWindowSize(c.w, c.h), c.window);
  }
  struct Smallest {
    int w, h;
    Size size;
  } smallest[] = {{1366, 768, {640, 480}}, {1920, 1080, {640, 480}}, {640, 480, {640, 480}},
                  {800, 450, {600, 450}}, {600, 800, {600, 450}}, {3, 2, {4, 3}}};
  for (const auto& c : smallest)
    EXPECT_EQ(MinimumWindowSize(c.w, c.h), c.size) << c.w << "x" << c.h;
}

TEST(SdlKeys, PressesBecomeBiosCodes) {
  struct Case {
    SDL_Keycode key;
    uint16_t mods;
    uint16_t code;  // 0: none (the character comes as text)
  };
  const Case cases[] = {
      {SDLK_RETURN, 0, 13},        {SDLK_KP_ENTER, 0, 13},      {SDLK_ESCAPE, 0, 27},
      {SDLK_TAB, 0, 9},            {SDLK_TAB, KMOD_LSHIFT, 271}, {SDLK_BACKSPACE, 0, 8},
      {SDLK_UP, 0, 328},           {SDLK_DOWN, 0, 336},         {SDLK_LEFT, 0, 331},
      {SDLK_RIGHT, 0, 333},        {SDLK_HOME, 0, 327},         {SDLK_END, 0, 335},
      {SDLK_PAGEUP, 0, 329},       {SDLK_PAGEDOWN, 0, 337},     {SDLK_INSERT, 0, 338},
      {SDLK_DELETE, 0, 339},       {SDLK_PAGEUP, KMOD_LCTRL, 388},
      {SDLK_PAGEDOWN, KMOD_RCTRL, 374}, {SDLK_LEFT, KMOD_LCTRL, 371},
      {SDLK_HOME, KMOD_LCTRL, 375}, {SDLK_F1, 0, 315},          {SDLK_F9, 0, 323},
      {SDLK_F10, 0, 324},          {SDLK_F1, KMOD_LALT, 360},   {SDLK_F1, KMOD_LCTRL, 350},
      {SDLK_F2, KMOD_LSHIFT, 341}, {SDLK_F11, 0, 0},
      {SDLK_a, KMOD_LALT, 286},    {SDLK_x, KMOD_LALT, 301},    {SDLK_q, KMOD_LALT, 272},
      {SDLK_l, KMOD_LALT | KMOD_LSHIFT, 294},
      {SDLK_y, KMOD_LCTRL, 25},    {SDLK_a, KMOD_RCTRL, 1},     {SDLK_z, KMOD_LCTRL, 26},
      {SDLK_a, 0, 0},              {SDLK_a, KMOD_LSHIFT, 0},    {SDLK_SPACE, 0, 0},
      {SDLK_e, KMOD_RALT, 0},      // AltGr types a character
      {SDLK_KP_8, 0, 328},         {SDLK_KP_8, KMOD_NUM, 0},    {SDLK_KP_PERIOD, 0, 339},
      {SDLK_KP_0, 0, 338},         {SDLK_KP_3, 0, 337},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " mods " + std::to_string(c.mods));
    EXPECT_EQ(KeyCode(c.key, c.mods), c.code);
  }
}

// One host on the dummy driver, installed so that the input services pump it.
class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    if (d) savedDriver_ = d;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    input::keyboard().Clear();
    video::adapter().SetMode(video::kVga);
  }
  void TearDown() override {
    host::Install(nullptr);
    host_.reset();
    input::keyboard().Clear();
    video::adapter().SetMode(video::kText);
    if (savedDriver_)
      setenv("SDL_VIDEODRIVER", savedDriver_->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }

  SdlHost& Open(int scale, bool fullscreen = false) {
    platform::Options o;
    o.scale = scale;
    o.fullscreen = fullscreen;
    host_ = std::make_unique<SdlHost>(o);
    EXPECT_TRUE(host_->OpenDisplay()) << SDL_GetError();
    host::Install(host_.get());
    input::mouse().Reset();
    host_->Pump();  // SDL's own window events
    return *host_;
  }
  // A window of this size, as the person resizing it makes it (the dummy desktop is
  // 1024x768: larger than that only this way).
  SdlHost& OpenSized(int w, int h) {
    SdlHost& host = Open(1);
    SDL_SetWindowSize(host.window(), w, h);
    host.Pump();
    return host;
  }
  Size WindowSize() const {
    Size s;
    SDL_GetWindowSize(host_->window(), &s.w, &s.h);
    return s;
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // A key press, with the text SDL sends with it (if any) in SDL's order.
  static void PushKey(SDL_Keycode key, uint16_t mods, const char* text = nullptr) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mods;
    Push(e);
    if (text) PushText(text);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Push(e);
  }
  static void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    Push(e);
  }
  static void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y;
    Push(e);
  }
  static void PushButton(bool down, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x, e.button.y = y;
    Push(e);
  }

  // Every key the program can read now, as the toolkit's codes.
  static std::vector<uint16_t> ReadKeys() {
    std::vector<uint16_t> codes;
    auto& k = input::keyboard();
    while (k.KeyWaiting()) {
      uint16_t w = k.ReadKey();
      codes.push_back((w & 0xFF) ? uint16_t(w & 0xFF) : uint16_t(256 + (w >> 8)));
    }
    return codes;
  }

  // Lets the frame period pass so that the next pump presents.
  void Show() {
    SDL_Delay(20);
    host_->Pump();
  }
  uint32_t WindowRgb(int x, int y) const {
    SDL_Surface* s = SDL_GetWindowSurface(host_->window());
    const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + size_t(x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }
  static uint32_t Rgb(uint8_t index) { return video::adapter().ToRgb(index); }

  std::unique_ptr<SdlHost> host_;
  std::optional<std::string> savedDriver_;
};

TEST_F(SdlHostTest, WindowFitsTheDesktopWithoutTheSystemCursor) {
  struct Case {
    int scale;
    Size window;
    const char* said;  // on standard error
  };
  // The dummy desktop is 1024x768: whole factors above 1 do not fit.
  const Case cases[] = {
      {0, {920, 690}, ""},
      {1, {640, 480}, ""},
      {2, {640, 480},
       "sdl_host_tests : la fenêtre agrandie 2 fois ne tient pas sur l'écran (1024x768) ; "
       "elle est agrandie 1 fois.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    ::testing::internal::CaptureStderr();
    SdlHost& h = Open(c.scale);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(WindowSize(), c.window);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    h.CloseDisplay();
    EXPECT_EQ(h.window(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }
}

// Sets environment variables for a scope (nullptr: unset) and puts the old values back.
class ScopedEnv {
 public:
  ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (auto [name, value] : vars) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SdlHostTest, NoDisplayMeansNoVideo) {
  // SDL's own choice falls back on drivers that show nothing: they do not count.
  for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(driver ? driver : "SDL's choice");
    ScopedEnv env{{"DISPLAY", nullptr},
                  {"WAYLAND_DISPLAY", nullptr},
                  {"XDG_RUNTIME_DIR", nullptr},
                  {"SDL_VIDEODRIVER", driver}};
    SdlHost h{platform::Options{}};
    EXPECT_FALSE(h.OpenDisplay());
    EXPECT_EQ(h.window(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Still a machine: the clock runs and waiting returns.
    uint32_t before = h.Ticks();
    h.Pump();
    h.WaitTick();
    EXPECT_NE(h.Ticks(), before);
  }
}

TEST_F(SdlHostTest, KeysAndTextArriveOnceEach) {
  Open(1);
  struct Case {
    const char* what;
    void (*push)();
    std::vector<uint16_t> codes;
  };
  const Case cases[] = {
      {"Alt-A with its text", [] { PushKey(SDLK_a, KMOD_LALT, "a"); }, {286}},
      {"plain a", [] { PushKey(SDLK_a, 0, "a"); }, {'a'}},
      {"shifted a", [] { PushKey(SDLK_a, KMOD_LSHIFT, "A"); }, {'A'}},
      {"Ctrl-Y", [] { PushKey(SDLK_y, KMOD_LCTRL); }, {25}},
      {"Alt-1 gives nothing", [] { PushKey(SDLK_1, KMOD_LALT, "1"); }, {}},
      {"AltGr-E types the euro sign, which code page 437 lacks",
       [] { PushKey(SDLK_e, KMOD_RALT, "€"); }, {}},
      {"Enter then a", [] { PushKey(SDLK_RETURN, 0); PushKey(SDLK_a, 0, "a"); },
       {13, 'a'}},
      {"accented text", [] { PushText("éàç"); }, {0x82, 0x85, 0x87}},
      {"missing characters skipped", [] { PushText("€b→c"); }, {'b', 'c'}},
      {"close box", [] {
         SDL_Event e{};
         e.type = SDL_QUIT;
         Push(e);
       }, {input::kAltX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.push();
    EXPECT_EQ(ReadKeys(), c.codes);
  }
}

TEST_F(SdlHostTest, KeysBeyondTheBiosBufferWaitTheirTurn) {
  Open(1);
  std::vector<uint16_t> typed;
  for (int i = 0; i < 40; ++i) {
    char text[2] = {char('a' + i % 26), 0};
    PushText(text);
    typed.push_back(uint16_t(text[0]));
  }
  EXPECT_EQ(ReadKeys(), typed);
}

TEST_F(SdlHostTest, WindowPixelsBecomeScreenPixels) {
  struct Case {
    Size window;
    uint8_t mode;
    int wx, wy, x, y;
  };
  // At 920x690 (a factor of 1.4375) screen pixel 333 is shown whole by window pixel 479 and
  // mixed into 478 and 480, which show more of 332 and 334.
  const Case cases[] = {
      {{1280, 960}, video::kVga, 401, 201, 200, 100},
      {{640, 480}, video::kVga, 639, 479, 639, 479},
      {{920, 690}, video::kVga, 479, 479, 333, 333},
      {{920, 690}, video::kVga, 478, 478, 332, 332},
      {{920, 690}, video::kVga, 480, 480, 334, 334},
      {{920, 690}, video::kVga, 919, 689, 639, 479},
      {{640, 480}, video::kEga, 320, 479, 320, 349},
      {{640, 480}, video::kEga, 5, 240, 5, 175},
      {{920, 690}, video::kEga, 0, 345, 0, 175},
      {{920, 690}, video::kEga, 0, 344, 0, 174},
      {{1366, 768}, video::kVga, 171, 0, 0, 0},   // black bars at both sides
      {{1366, 768}, video::kVga, 100, 767, 0, 479},
      {{1366, 768}, video::kVga, 1194, 384, 639, 240},
      {{1280, 960}, video::kVga, 5000, -3, 639, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.window.w) + "x" + std::to_string(c.window.h) +
                 " mode " + std::to_string(c.mode) + " at " + std::to_string(c.wx) + "," +
                 std::to_string(c.wy));
    video::adapter().SetMode(c.mode);
    OpenSized(c.window.w, c.window.h);
    PushMotion(c.wx, c.wy);
    input::MouseStatus m = input::mouse().Query();
    EXPECT_EQ(m.x, c.x);
    EXPECT_EQ(m.y, c.y);
  }
}

TEST_F(SdlHostTest, EveryPressAndReleaseIsSeenByTheProgram) {
  OpenSized(1280, 960);
  auto& mouse = input::mouse();
  // A whole click between two polls, then a right click, then a press after a move: the
  // program reads each change, a move before the press that follows it.
  PushButton(true, SDL_BUTTON_LEFT, 100, 100);
  PushButton(false, SDL_BUTTON_LEFT, 100, 100);
  PushButton(true, SDL_BUTTON_RIGHT, 100, 100);
  PushButton(false, SDL_BUTTON_RIGHT, 100, 100);
  PushMotion(300, 300);
  PushButton(true, SDL_BUTTON_LEFT, 300, 300);
  PushButton(true, SDL_BUTTON_MIDDLE, 300, 300);  // not a button of the driver
  struct Seen {
    int x, y, buttons;
  };
  const Seen expected[] = {{50, 50, 0}, {50, 50, 1}, {50, 50, 0}, {50, 50, 2}, {50, 50, 0},
                           {150, 150, 0}, {150, 150, 1}, {150, 150, 1}};
  for (const Seen& e : expected) {
    SCOPED_TRACE("expecting " + std::to_string(e.x) + "," + std::to_string(e.y) + " buttons " +
                 std::to_string(e.buttons));
    input::MouseStatus m = mouse.Query();
    EXPECT_EQ(m.x, e.x);
    EXPECT_EQ(m.y, e.y);
    EXPECT_EQ(m.buttons, e.buttons);
  }
}

TEST_F(SdlHostTest, LosingTheFocusReleasesTheButtons) {
  Open(1);
  PushButton(true, SDL_BUTTON_LEFT, 10, 10);
  input::mouse().Query();  // the move
  ASSERT_EQ(input::mouse().Query().buttons, 1);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  EXPECT_EQ(input::mouse().Query().buttons, 0);
}

TEST_F(SdlHostTest, PictureIsTheFrameScaledWithThePointerOverIt) {
  SdlHost& h = OpenSized(1280, 960);
  probe::Fill(0, 0, 319, 479, 1);
  probe::Fill(320, 0, 639, 479, 14);
  probe::Fill(100, 100, 119, 119, 4);
  auto& mouse = input::mouse();
  mouse.SetShape(probe::Arrow());
  mouse.MoveTo(200, 100);
  mouse.Show();
  Show();

  // The arrow's first rows at the hot spot: screen masks 3FFF 1FFF, cursor masks 0 4000.
  struct Point {
    int x, y;
    uint32_t rgb;
  };
  const Point pointer[] = {{200, 100, 0x000000}, {201, 100, 0x000000}, {202, 100, Rgb(1)},
                           {200, 101, 0x000000}, {201, 101, 0xFFFFFF}, {202, 101, 0x000000}};
  for (const Point& p : pointer) {
    SCOPED_TRACE("pointer pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(WindowRgb(2 * p.x + dx, 2 * p.y + dy), p.rgb);
  }
  // Elsewhere each frame pixel is a 2x2 block of its colour.
  int wrong = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) {
      bool underPointer = x / 2 >= 200 && x / 2 < 216 && y / 2 >= 100 && y / 2 < 116;
      if (!underPointer) wrong += WindowRgb(x, y) != Rgb(video::adapter().Pixel(x / 2, y / 2));
    }
  EXPECT_EQ(wrong, 0);
  // The pointer is never in video memory.
  EXPECT_EQ(video::adapter().Pixel(201, 101), 1);

  mouse.Hide();
  Show();
  EXPECT_EQ(WindowRgb(402, 202), Rgb(1));
  h.CloseDisplay();
}

TEST_F(SdlHostTest, The640x350ModeFillsThe4By3Picture) {
  video::adapter().SetMode(video::kEga);
  Open(1);
  probe::Fill(0, 0, 639, 174, 1);
  probe::Fill(0, 175, 639, 349, 14);
  Show();
  for (int y : {0, 239}) EXPECT_EQ(WindowRgb(320, y), Rgb(1)) << "row " << y;
  for (int y : {240, 479}) EXPECT_EQ(WindowRgb(320, y), Rgb(14)) << "row " << y;
}

TEST_F(SdlHostTest, PresentsWhatChangedAndOnlyThat) {
  Open(1);
  probe::Fill(0, 0, 639, 479, 1);
  Show();
  ASSERT_EQ(WindowRgb(10, 10), Rgb(1));

  video::adapter().pixels()[10 * 640 + 10] = 4;  // behind the adapter's back: not shown
  Show();
  EXPECT_EQ(WindowRgb(10, 10), Rgb(1));
  video::adapter().Touch();
  Show();
  EXPECT_EQ(WindowRgb(10, 10), Rgb(4));

  video::adapter().SetPaletteRegister(1, 0x3F);  // the colours go through the registers
  Show();
  EXPECT_EQ(WindowRgb(20, 20), 0xFFFFFFu);
}

// The window's pixels as 0xRRGGBB, row by row.
std::vector<uint32_t> WindowPicture(SDL_Window* window, const Area& a) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  std::vector<uint32_t> out;
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) +
                              size_t(x) * 4, 4);
      uint8_t r, g, b;
      SDL_GetRGB(pixel, s->format, &r, &g, &b);
      out.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    }
  return out;
}

// The frame's colours, through the filter: what the window must show.
std::vector<uint32_t> Expected(const Area& a) {
  const auto& v = video::adapter();
  std::vector<uint32_t> rgb;
  for (int i = 0; i < v.width() * v.height(); ++i) rgb.push_back(v.ToRgb(v.pixels()[i]));
  return ScaleImage(rgb, v.width(), v.height(), a.w, a.h);
}

// At a size that is no whole factor, a change repaints the window pixels it affects and no
// others, and the picture stays what the filter makes of the whole frame.
TEST_F(SdlHostTest, RepaintsOnlyTheChangedPartAtAnySize) {
  for (auto [mode, w, h] : {std::tuple{video::kVga, 920, 690}, {video::kEga, 777, 555}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    video::adapter().SetMode(mode);
    SdlHost& host = OpenSized(w, h);
    const Area area = PictureArea(w, h);
    for (int y = 0; y < video::adapter().height(); ++y)
      for (int x = 0; x < 640; ++x) video::adapter().SetPixel(x, y, uint8_t((x / 8 + y / 8) % 16));
    Show();
    ASSERT_EQ(WindowPicture(host.window(), area), Expected(area));

    // A mark the host did not draw, far from the change: still there after the present.
    SDL_Surface* s = SDL_GetWindowSurface(host.window());
    const Area corner{area.x + area.w - 20, area.y + area.h - 20, 10, 10};
    SDL_Rect mark{corner.x, corner.y, corner.w, corner.h};
    SDL_FillRect(s, &mark, SDL_MapRGB(s->format, 1, 2, 3));
    probe::Fill(100, 100, 130, 120, 15);
    probe::Fill(300, 40, 300, 200, 4);
    Show();
    EXPECT_EQ(WindowPicture(host.window(), corner), std::vector<uint32_t>(100, 0x010203u));
    SDL_FillRect(s, &mark, SDL_MapRGB(s->format, 0, 0, 0));
    std::vector<uint32_t> picture = WindowPicture(host.window(), area);
    std::vector<uint32_t> expected = Expected(area);
    int wrong = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
      const int x = area.x + int(i % size_t(area.w)), y = area.y + int(i / size_t(area.w));
      const bool inMark = x >= corner.x && x < corner.x + 10 && y >= corner.y && y < corner.y + 10;
      wrong += !inMark && picture[i] != expected[i];
    }
    EXPECT_EQ(wrong, 0);
    host.CloseDisplay();
  }
}

TEST_F(SdlHostTest, PictureKeeps4By3WithBlackBars) {
  for (bool fullscreen : {false, true}) {
    SCOPED_TRACE(fullscreen ? "full screen" : "window of 1000x600");
    SdlHost& h = fullscreen ? Open(0, true) : OpenSized(1000, 600);
    const Size size = WindowSize();
    ASSERT_EQ(size, fullscreen ? (Size{1024, 768}) : (Size{1000, 600}));
    probe::Fill(0, 0, 639, 479, 15);
    Show();
    const Area a = PictureArea(size.w, size.h);
    EXPECT_EQ(a, fullscreen ? (Area{0, 0, 1024, 768}) : (Area{100, 0, 800, 600}));
    if (a.x > 0) {
      EXPECT_EQ(WindowRgb(a.x - 1, 300), 0u);
      EXPECT_EQ(WindowRgb(a.x + a.w, 300), 0u);
    }
    EXPECT_EQ(WindowRgb(a.x, 0), 0xFFFFFFu);
    EXPECT_EQ(WindowRgb(a.x + a.w - 1, a.h - 1), 0xFFFFFFu);
    PushMotion(a.x + 50, 80);
    input::MouseStatus m = input::mouse().Query();
    EXPECT_EQ(m.x, fullscreen ? 31 : 40);
    EXPECT_EQ(m.y, fullscreen ? 50 : 64);
    h.CloseDisplay();
  }
}

// F11 and Alt-Enter switch between the window and the whole screen, and back to the
// window's size; the program sees neither, and Enter alone still reaches it.
TEST_F(SdlHostTest, F11AndAltEnterToggleFullScreenUnseenByTheProgram) {
  Open(1);
  struct Step {
    SDL_Keycode key;
    uint16_t mods;
    Size window;
  };
  const Step steps[] = {
      {SDLK_F11, 0, {1024, 768}},           {SDLK_F11, 0, {640, 480}},
      {SDLK_RETURN, KMOD_LALT, {1024, 768}}, {SDLK_KP_ENTER, KMOD_RALT, {640, 480}},
      {SDLK_F11, KMOD_LSHIFT, {1024, 768}},  {SDLK_RETURN, KMOD_LALT, {640, 480}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(s.key)) + " mods " + std::to_string(s.mods));
    PushKey(s.key, s.mods);
    host_->Pump();
    EXPECT_EQ(WindowSize(), s.window);
    EXPECT_EQ(ReadKeys(), std::vector<uint16_t>{});
  }
  PushKey(SDLK_RETURN, 0);
  EXPECT_EQ(ReadKeys(), std::vector<uint16_t>{13});
  EXPECT_EQ(WindowSize(), (Size{640, 480}));
}

// Waiting with nothing to wait for returns with the next input, however late; with a
// button held, at the next tick, and the counter has moved on when it returns.
TEST_F(SdlHostTest, IdleWaitsForInputAndTicksOnlyWhileAButtonIsHeld) {
  SdlHost& h = Open(1);
  PushText("z");
  h.Wait();
  EXPECT_EQ(ReadKeys(), std::vector<uint16_t>{'z'});

  const uint32_t before = h.Ticks();
  std::thread late([] {
    SDL_Delay(300);  // several ticks
    PushText("y");
  });
  h.Wait();
  late.join();
  EXPECT_GE((h.Ticks() + kTicksPerDay - before) % kTicksPerDay, 4u) << "woke before the input";
  EXPECT_EQ(ReadKeys(), std::vector<uint16_t>{'y'});

  PushButton(true, SDL_BUTTON_LEFT, 10, 10);
  input::mouse().Query();
  ASSERT_EQ(input::mouse().Query().buttons, 1);
  for (int i = 0; i < 3; ++i) {
    uint32_t start = h.Ticks();
    h.Wait();
    EXPECT_NE(h.Ticks(), start);
    start = h.Ticks();
    h.AtInputPoint();  // the program asks again for its next event: "button held"
    EXPECT_NE(h.Ticks(), start);
    EXPECT_EQ(input::mouse().Query().buttons, 1);
  }
  PushButton(false, SDL_BUTTON_LEFT, 10, 10);
  h.AtInputPoint();  // input: no wait
  EXPECT_EQ(input::mouse().Query().buttons, 0);

  const uint32_t start = h.Ticks();
  h.WaitTick();
  const uint32_t after = h.Ticks();
  EXPECT_NE(after, start);
  EXPECT_LE((after + kTicksPerDay - start) % kTicksPerDay, 3u);
}

// The sound out on SDL's dummy driver, as on a machine without a sound card: opened only
// when asked, it takes the voice as time goes, and a new text drops what was not heard.
TEST(SdlAudioTest, OpenedOnlyWhenAskedAndPlayedAsTimeGoes) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlHost host(platform::Options{});
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing is opened before a speaker asks";
  auto* audio = dynamic_cast<SdlAudio*>(host.OpenAudio());
  ASSERT_NE(audio, nullptr) << SDL_GetError();
  EXPECT_EQ(host.OpenAudio(), audio) << "one device for the run";
  EXPECT_TRUE(audio->RealTime());
  std::vector<int16_t> second(kAudioRate / 10, 1000);
  audio->Write(AudioChannel::kCue, second.data(), second.size());
  audio->Write(AudioChannel::kVoice, second.data(), second.size());
  for (int i = 0; i < 200 && audio->voiceSamplesPlayed() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(audio->voiceSamplesPlayed(), 0u);
  EXPECT_LE(audio->voiceSamplesPlayed(), second.size());
  // A tenth of a second of voice, cleared at once: hardly any of it is ever played.
  audio->Write(AudioChannel::kVoice, second.data(), second.size());
  audio->Clear(AudioChannel::kVoice);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_LT(audio->voiceSamplesPlayed(), second.size() + 2048u);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace host::sdl
