#include "platform/host/sdl/sdl_host.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/host/hosts.h"
#include "platform/host/sdl/x_connection.h"
#include "platform/host/sdl/sdl_audio.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
#include "platform/input/step.h"
#include "platform/platform.h"
#include "platform/video/adapter.h"

namespace host {

std::unique_ptr<Host> MakeSdlHost(const platform::Options& options) {
  return std::make_unique<sdl::SdlHost>(options);
}

namespace sdl {

namespace {
constexpr uint64_t kFrameMs = 16;  // about 60 presents a second at most
constexpr uint64_t kWakeSettleMs = 100;

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }


// When no display answers, SDL falls back to drivers that show nothing; they count only
// when asked for by name (SDL_VIDEODRIVER), as the tests do.
bool ShowsAPicture(const char* driver) {
  if (!driver) return false;
  for (const char* blind : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, blind) == 0) return false;
  return true;
}
bool DriverAskedFor() {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return hint && *hint;
}

// A signal does not end SDL's wait for events: a thread of ours turns the noted end of
// the session into an SDL event, which does. Started once, it ends with that event.
void WakeOnSessionEnd() {
  static bool started = false;
  int fd = host::SessionEndWakeFd();
  if (started || fd < 0) return;
  started = true;
  std::thread([fd] {
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  }).detach();
}
}  // namespace

uint32_t MsToNextTick(uint32_t ms) {
  ms %= kMsPerDay;
  uint64_t next = uint64_t(TicksAt(ms)) + 1;
  uint64_t at = (next * kMsPerDay + kTicksPerDay - 1) / kTicksPerDay;  // first ms of it
  return uint32_t(std::max<uint64_t>(1, at - ms));
}

uint32_t LocalMsSinceMidnight() { return platform::LocalMsSinceMidnight(); }

int FitScale(int width, int height) {
  return std::max(1, std::min(width / kUnitWidth, height / kUnitHeight));
}

Size DefaultWindowSize(int w, int h) {
  // Multiples of 4x3, so that the picture fills the window exactly.
  int k = std::min(w * 9 / 10 / 4, h * 9 / 10 / 3);
  if (k < kUnitWidth / 4) k = std::min({kUnitWidth / 4, w / 4, h / 3});
  k = std::max(k, 1);
  return {4 * k, 3 * k};
}

Size MinimumWindowSize(int w, int h) {
  int k = std::max(1, std::min({kUnitWidth / 4, w / 4, h / 3}));
  return {4 * k, 3 * k};
}

SdlHost::SdlHost(const platform::Options& options) : options_(options) {}

AudioSink* SdlHost::OpenAudio() {
  if (!audioTried_) {
    audioTried_ = true;
    audio_ = SdlAudio::Open();
  }
  return audio_.get();
}

SdlHost::~SdlHost() {
  if (closing_) return;  // an X error ends the process from inside SDL: leave SDL alone
  if (DisplayConnectionLost()) return;
  audio_.reset();
  CloseDisplay();
  SDL_Quit();
}

bool SdlHost::OpenDisplay() {
  if (window_) return true;
  // The window surface without acceleration: an SDL renderer would bring in the whole
  // OpenGL stack for a 640x480 picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Signals keep their usual meaning: SDL would turn them into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!ShowsAPicture(SDL_GetCurrentVideoDriver()) && !DriverAskedFor()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Wayland has no window surface of its own: SDL makes one through a renderer, or none.
  if (SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "wayland") == 0)
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);

  // The screen under the pointer, where the person starting the program is looking.
  int display = 0, px = 0, py = 0;
  SDL_GetGlobalMouseState(&px, &py);
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect b;
    SDL_Point p{px, py};
    if (SDL_GetDisplayBounds(d, &b) == 0 && SDL_PointInRect(&p, &b)) display = d;
  }
  SDL_Rect usable{0, 0, kUnitWidth, kUnitHeight};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 &&
      SDL_GetDisplayBounds(display, &usable) != 0)
    usable = {0, 0, kUnitWidth, kUnitHeight};
  std::string title = std::filesystem::path(platform::ExecutablePath()).stem().string();
  Size size = DefaultWindowSize(usable.w, usable.h);
  if (options_.scale > 0) {
    int scale = std::min(options_.scale, FitScale(usable.w, usable.h));
    if (scale != options_.scale)
      std::fprintf(stderr,
                   "%s : la fenêtre agrandie %d fois ne tient pas sur l'écran (%dx%d) ; "
                   "elle est agrandie %d fois.\n",
                   title.c_str(), options_.scale, usable.w, usable.h, scale);
    size = {kUnitWidth * scale, kUnitHeight * scale};
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                             SDL_WINDOWPOS_CENTERED_DISPLAY(display), size.w, size.h, flags);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  Size smallest = MinimumWindowSize(usable.w, usable.h);
  SDL_SetWindowMinimumSize(window_, smallest.w, smallest.h);
  SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is drawn in the picture
  xConnection_ = WatchXConnection(window_);
  if (xConnection_ < 0) WakeOnSessionEnd();
  input_.Restart();
  pointerInside_ = false;
  dropText_ = false;
  presentedOnce_ = false;
  forcePresent_ = true;
  composer_.RepaintAll();
  PresentIfDue();
  return true;
}

void SdlHost::CloseDisplay() {
  if (!window_) return;
  if (DisplayConnectionLost()) {  // its window went with the server
    window_ = nullptr;
    xConnection_ = -1;
    converted_ = nullptr;
    input_.DropMouse();
    return;
  }
  if (converted_) SDL_FreeSurface(converted_);
  converted_ = nullptr;
  // SDL on X11 ends a blocking wait by sending the window an event over a second
  // connection; destroyed before the X server has taken that event, the window makes an X
  // error that ends the process. The server is given a moment after the last wait.
  while (SDL_GetTicks64() - lastWakeMs_ < kWakeSettleMs) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
  closing_ = true;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  xConnection_ = -1;
  input_.DropMouse();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  closing_ = false;
}

bool SdlHost::ShowStartBox(uint32_t kind, const std::string& utf8Text) {
  if (DisplayConnectionLost()) return false;
  // A driver asked for by name that shows nothing (the tests') has nobody to read it.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked && !ShowsAPicture(asked)) return false;
  std::string title = std::filesystem::path(platform::ExecutablePath()).stem().string();
  // Nothing is there to save yet, and the box's own loop would not see a logout: it ends it.
  StopCatchingSessionEnd();
  // Where no display answers this fails at once, and standard error has said it all.
  SDL_ShowSimpleMessageBox(kind, title.c_str(), utf8Text.c_str(), window_);
  return true;
}

void SdlHost::ShowStartFailure(const std::string& utf8Text) {
  ShowStartBox(SDL_MESSAGEBOX_ERROR, utf8Text);
}

void SdlHost::ShowStartWarning(const std::string& utf8Text) {
  if (ShowStartBox(SDL_MESSAGEBOX_WARNING, utf8Text)) CatchSessionEnd();
}

uint32_t SdlHost::Ticks() { return TicksAt(LocalMsSinceMidnight()); }

bool SdlHost::Usable() const { return window_ && !DisplayConnectionLost(); }

void SdlHost::Pump() {
  if (!Usable()) return;
  Drain();
  input_.Feed();
  PresentIfDue();
}

// Nothing can change before the next input: block without a timeout. Time matters only
// while a button is held (the program then polls for "button held"), and that is served
// one tick at a time.
void SdlHost::Wait() {
  if (host::sessionEnd() != SessionEnd::kNone) return;  // the program is on its way out
  if (!Usable()) {
    SleepMs(MsToNextTick(LocalMsSinceMidnight()));
    return;
  }
  Drain();
  bool fed = input_.Feed();
  PresentIfDue();
  if (fed) return;
  const bool timed = input::mouse().status().buttons != 0;
  const uint32_t start = Ticks();
  while (!WaitForEvent(timed)) {
    if (timed && Ticks() != start) return;
    if (!Usable() || host::sessionEnd() != SessionEnd::kNone) return;
  }
}

void SdlHost::WaitTick() {
  const uint32_t start = Ticks();
  while (Ticks() == start) {
    if (Usable())
      WaitForEvent(true);
    else
      SleepMs(MsToNextTick(LocalMsSinceMidnight()));
  }
}

// A program that holds a button asks for its next event without a pause: once it has read
// everything, it gets the next one with the next input or the next tick.
void SdlHost::AtInputPoint() {
  if (!Usable() || host::sessionEnd() != SessionEnd::kNone) return;
  if (input::mouse().status().buttons == 0 || !input::AllTaken()) return;
  Drain();
  if (input_.Feed()) return;
  PresentIfDue();
  const uint32_t start = Ticks();
  while (!WaitForEvent(true) && Ticks() == start && Usable()) {
  }
}

int SdlHost::MsUntilWakeUp(bool timed) const {
  int64_t ms = timed ? int64_t(MsToNextTick(LocalMsSinceMidnight())) : -1;
  if (presentPending_) {
    uint64_t since = SDL_GetTicks64() - lastPresentMs_;
    int64_t due = since >= kFrameMs ? 1 : int64_t(kFrameMs - since);
    ms = ms < 0 ? due : std::min(ms, due);
  }
  return ms < 0 ? -1 : int(std::max<int64_t>(1, ms));
}

bool SdlHost::WaitForEvent(bool timed) {
  SDL_Event event;
  const int timeout = MsUntilWakeUp(timed);
  if (xConnection_ >= 0) {
    // On X, the wait is ours, on the server's connection and on the session's end: SDL's
    // own would spin once the server is gone, and a signal does not end it.
    bool got = Drain();
    if (!got) {
      pollfd fds[2] = {{xConnection_, POLLIN, 0}, {host::SessionEndWakeFd(), POLLIN, 0}};
      poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
      got = Drain();
    }
    if (got) lastWakeMs_ = SDL_GetTicks64();
    bool fed = input_.Feed();
    PresentIfDue();
    return fed;
  }
  bool got = (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) != 0;
  if (got) {
    lastWakeMs_ = SDL_GetTicks64();
    Handle(event);
    Drain();
  }
  bool fed = input_.Feed();
  PresentIfDue();
  return fed;
}

bool SdlHost::Drain() {
  bool any = false;
  if (DisplayConnectionLost()) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
    any = true;
  }
  return any;
}

void SdlHost::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window's close box, or a Wayland compositor gone
      if (WaylandConnectionFailed(window_)) break;
      input_.keys().push_back(input::kAltX);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      // The reading key, the host's own like F11: the program never sees it.
      if (k.sym == SDLK_F12) {
        if (Speaker* s = speaker(); s && !e.key.repeat) {
          const input::MouseStatus& m = input::mouse().status();
          s->ReadAt(m.x, m.y);
        }
        dropText_ = true;
        break;
      }
      if (TogglesFullScreen(k.sym, k.mod)) {
        if (!e.key.repeat) ToggleFullScreen();
        dropText_ = true;
        break;
      }
      if (uint16_t code = KeyCode(k.sym, k.mod)) input_.keys().push_back(code);
      dropText_ = KeyIsNotText(k.sym, k.mod);
      break;
    }
    case SDL_KEYUP:
      dropText_ = false;
      break;
    case SDL_TEXTINPUT: {
      if (dropText_) {  // Alt-A also sends "a": the press already gave Alt-A
        dropText_ = false;
        break;
      }
      TypedKeys(e.text.text, input_.keys());
      break;
    }
    case SDL_MOUSEMOTION: {
      NotePointer(e.motion.x, e.motion.y);
      int x, y;
      ToScreen(e.motion.x, e.motion.y, x, y);
      input_.Move(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint8_t bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                    : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                          : 0;
      if (!bit) break;
      NotePointer(e.button.x, e.button.y);
      int x, y;
      ToScreen(e.button.x, e.button.y, x, y);
      input_.Button(bit, e.type == SDL_MOUSEBUTTONDOWN, x, y);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          FollowPointer();
          [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:  // the window's pixels may be gone
          forcePresent_ = true;
          composer_.RepaintAll();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointerInside_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.ReleaseAll();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// X sends no motion when the window changes size under a still pointer: the screen
// position it stands on has changed all the same. (SDL's desktop position of the pointer is
// a cached one on X11: where the pointer was on the desktop is kept from its own events.)
void SdlHost::NotePointer(int windowX, int windowY) {
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window_, &wx, &wy);
  pointerX_ = windowX + wx, pointerY_ = windowY + wy;
  pointerInside_ = true;
}

void SdlHost::FollowPointer() {
  if (!pointerInside_) return;
  int wx = 0, wy = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &wx, &wy);
  SDL_GetWindowSize(window_, &w, &h);
  const int px = pointerX_ - wx, py = pointerY_ - wy;
  if (px < 0 || py < 0 || px >= w || py >= h) return;
  int x, y;
  ToScreen(px, py, x, y);
  input_.Move(x, y);
}

void SdlHost::ToggleFullScreen() {
  fullScreen_.Toggle(window_);
  forcePresent_ = true;
  composer_.RepaintAll();
}

void SdlHost::ToScreen(int wx, int wy, int& x, int& y) const {
  const auto& a = video::adapter();
  int fw = a.graphics() ? a.width() : kUnitWidth, fh = a.graphics() ? a.height() : kUnitHeight;
  int sw = kUnitWidth, sh = kUnitHeight;
  if (window_) SDL_GetWindowSize(window_, &sw, &sh);
  const Area area = PictureArea(sw, sh);
  if (area.empty()) {
    x = y = 0;
    return;
  }
  x = PictureToFrame(wx - area.x, area.w, fw);
  y = PictureToFrame(wy - area.y, area.h, fh);
}

void SdlHost::PresentIfDue() {
  if (!Usable()) return;
  const uint64_t adapterGen = video::adapter().generation();
  const uint64_t mouseGen = input::mouse().generation();
  if (!forcePresent_ && adapterGen == shownAdapterGeneration_ &&
      mouseGen == shownMouseGeneration_) {
    presentPending_ = false;
    return;
  }
  uint64_t now = SDL_GetTicks64();
  if (presentedOnce_ && !forcePresent_ && now - lastPresentMs_ < kFrameMs) {
    presentPending_ = true;
    return;
  }
  Present();
  presentedOnce_ = true;
  lastPresentMs_ = now;
  shownAdapterGeneration_ = adapterGen;
  shownMouseGeneration_ = mouseGen;
  forcePresent_ = false;
  presentPending_ = false;
}

void SdlHost::Present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (converted_ && (converted_->w != surface->w || converted_->h != surface->h)) {
      SDL_FreeSurface(converted_);
      converted_ = nullptr;
    }
    if (!converted_)
      converted_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                  SDL_PIXELFORMAT_XRGB8888);
    if (!converted_) return;
    target = converted_;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const SDL_PixelFormat* format = target->format;
  std::vector<Area> areas;
  composer_.Compose({static_cast<uint32_t*>(target->pixels), target->w, target->h,
                     size_t(target->pitch) / sizeof(uint32_t)},
                    [format](uint32_t rgb) {
                      return SDL_MapRGB(format, uint8_t(rgb >> 16), uint8_t(rgb >> 8),
                                        uint8_t(rgb));
                    },
                    areas);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (areas.empty()) return;
  std::vector<SDL_Rect> changed;
  for (const Area& a : areas) changed.push_back({a.x, a.y, a.w, a.h});
  if (target != surface)
    for (SDL_Rect r : changed) SDL_BlitSurface(target, &r, surface, &r);
  SDL_UpdateWindowSurfaceRects(window_, changed.data(), int(changed.size()));
}

}  // namespace sdl
}  // namespace host
