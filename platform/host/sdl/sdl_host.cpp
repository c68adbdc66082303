#include "platform/host/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/colours/colour_map.h"
#include "platform/host/hosts.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
#include "platform/input/step.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"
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

// Scan codes of the keys that give no character.
enum Scan : uint16_t {
  kScanF1 = 0x3B, kScanShiftF1 = 0x54, kScanCtrlF1 = 0x5E, kScanAltF1 = 0x68,
  kScanCtrlLeft = 0x73, kScanCtrlRight = 0x74, kScanCtrlEnd = 0x75, kScanCtrlHome = 0x77,
};
constexpr uint16_t Extended(uint16_t scan) { return uint16_t(256 + scan); }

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

uint16_t KeyCode(SDL_Keycode key, uint16_t mods) {
  const bool shift = mods & KMOD_SHIFT, ctrl = mods & KMOD_CTRL, alt = mods & KMOD_LALT;
  const bool numLock = mods & KMOD_NUM;
  // The keypad gives digits (as text) with Num Lock on, the editing keys without.
  if (!numLock) {
    switch (key) {
      case SDLK_KP_7: key = SDLK_HOME; break;
      case SDLK_KP_8: key = SDLK_UP; break;
      case SDLK_KP_9: key = SDLK_PAGEUP; break;
      case SDLK_KP_4: key = SDLK_LEFT; break;
      case SDLK_KP_6: key = SDLK_RIGHT; break;
      case SDLK_KP_1: key = SDLK_END; break;
      case SDLK_KP_2: key = SDLK_DOWN; break;
      case SDLK_KP_3: key = SDLK_PAGEDOWN; break;
      case SDLK_KP_0: key = SDLK_INSERT; break;
      case SDLK_KP_PERIOD: key = SDLK_DELETE; break;
      default: break;
    }
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return input::kEnter;
    case SDLK_ESCAPE: return input::kEscape;
    case SDLK_TAB: return shift ? input::kShiftTab : input::kTab;
    case SDLK_BACKSPACE: return input::kBackspace;
    case SDLK_UP: return input::kUp;
    case SDLK_DOWN: return input::kDown;
    case SDLK_LEFT: return ctrl ? Extended(kScanCtrlLeft) : uint16_t(input::kLeft);
    case SDLK_RIGHT: return ctrl ? Extended(kScanCtrlRight) : uint16_t(input::kRight);
    case SDLK_HOME: return ctrl ? Extended(kScanCtrlHome) : uint16_t(input::kHome);
    case SDLK_END: return ctrl ? Extended(kScanCtrlEnd) : uint16_t(input::kEnd);
    case SDLK_PAGEUP: return ctrl ? input::kCtrlPgUp : input::kPgUp;
    case SDLK_PAGEDOWN: return ctrl ? input::kCtrlPgDn : input::kPgDn;
    case SDLK_INSERT: return input::kIns;
    case SDLK_DELETE: return input::kDel;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    int n = int(key - SDLK_F1);
    uint16_t base = alt ? kScanAltF1 : ctrl ? kScanCtrlF1 : shift ? kScanShiftF1 : kScanF1;
    return Extended(uint16_t(base + n));
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    if (alt) return input::AltLetter(char(key));
    if (ctrl) return uint16_t(key - SDLK_a + 1);
  }
  return 0;
}

bool KeyIsNotText(SDL_Keycode key, uint16_t mods) {
  return (mods & (KMOD_CTRL | KMOD_LALT)) || KeyCode(key, mods) != 0;
}

bool TogglesFullScreen(SDL_Keycode key, uint16_t mods) {
  return key == SDLK_F11 ||
         ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT) && !(mods & KMOD_CTRL));
}

SdlHost::SdlHost(const platform::Options& options) : options_(options) {}

SdlHost::~SdlHost() {
  if (closing_) return;  // an X error ends the process from inside SDL: leave SDL alone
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
  SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is drawn in the picture
  buttons_ = 0;
  pointerInside_ = false;
  unread_ = Unread::kNothing;
  dropText_ = false;
  presentedOnce_ = false;
  forcePresent_ = true;
  repaintAll_ = true;
  PresentIfDue();
  return true;
}

void SdlHost::CloseDisplay() {
  if (!window_) return;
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
  mouseQueue_.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  closing_ = false;
}

uint32_t SdlHost::Ticks() { return TicksAt(LocalMsSinceMidnight()); }

void SdlHost::Pump() {
  if (!window_) return;
  Drain();
  Feed();
  PresentIfDue();
}

// Nothing can change before the next input: block without a timeout. Time matters only
// while a button is held (the program then polls for "button held"), and that is served
// one tick at a time.
void SdlHost::Wait() {
  if (!window_) {
    SleepMs(MsToNextTick(LocalMsSinceMidnight()));
    return;
  }
  Drain();
  bool fed = Feed();
  PresentIfDue();
  if (fed) return;
  const bool timed = input::mouse().status().buttons != 0;
  const uint32_t start = Ticks();
  while (!WaitForEvent(timed)) {
    if (timed && Ticks() != start) return;
  }
}

void SdlHost::WaitTick() {
  const uint32_t start = Ticks();
  while (Ticks() == start) {
    if (window_)
      WaitForEvent(true);
    else
      SleepMs(MsToNextTick(LocalMsSinceMidnight()));
  }
}

// A program that holds a button asks for its next event without a pause: once it has read
// everything, it gets the next one with the next input or the next tick.
void SdlHost::AtInputPoint() {
  if (!window_) return;
  if (input::mouse().status().buttons == 0 || !input::AllTaken()) return;
  Drain();
  if (Feed()) return;
  PresentIfDue();
  const uint32_t start = Ticks();
  while (!WaitForEvent(true) && Ticks() == start) {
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
  bool got = (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) != 0;
  if (got) {
    lastWakeMs_ = SDL_GetTicks64();
    Handle(event);
    Drain();
  }
  bool fed = Feed();
  PresentIfDue();
  return fed;
}

bool SdlHost::Drain() {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
    any = true;
  }
  return any;
}

void SdlHost::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window's close box
      keyQueue_.push_back(input::kAltX);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      if (TogglesFullScreen(k.sym, k.mod)) {
        if (!e.key.repeat) ToggleFullScreen();
        dropText_ = true;
        break;
      }
      if (uint16_t code = KeyCode(k.sym, k.mod)) keyQueue_.push_back(code);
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
      const char* text = e.text.text;
      size_t n = std::strlen(text), i = 0;
      while (i < n) {
        long u = cp437::DecodeUtf8(text, n, i);
        int c = u < 0 ? -1 : cp437::FromUnicode(char32_t(u));
        if (c > 0) keyQueue_.push_back(uint16_t(c));  // a character it lacks is not typed
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      NotePointer(e.motion.x, e.motion.y);
      int x, y;
      ToScreen(e.motion.x, e.motion.y, x, y);
      QueueMove(x, y);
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
      QueueMove(x, y);
      buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? uint8_t(buttons_ | bit) : uint8_t(buttons_ & ~bit);
      mouseQueue_.push_back({true, x, y, buttons_});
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
          repaintAll_ = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointerInside_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:  // the release may go elsewhere: never stay pressed
          if (buttons_) {
            buttons_ = 0;
            mouseQueue_.push_back({true, 0, 0, 0});
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlHost::QueueMove(int x, int y) {
  if (!mouseQueue_.empty() && !mouseQueue_.back().buttonsChange) {
    mouseQueue_.back().x = x;  // only where the pointer ends up matters
    mouseQueue_.back().y = y;
    return;
  }
  mouseQueue_.push_back({false, x, y, 0});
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
  QueueMove(x, y);
}

bool SdlHost::Feed() {
  bool fed = false;
  auto& mouse = input::mouse();
  if (input::MouseTaken()) unread_ = Unread::kNothing;
  while (!mouseQueue_.empty()) {
    const MouseInput in = mouseQueue_.front();
    if (in.buttonsChange ? unread_ != Unread::kNothing : unread_ == Unread::kButtons) break;
    mouseQueue_.pop_front();
    uint64_t before = mouse.generation();
    if (in.buttonsChange)
      mouse.HostButtons(in.buttons);
    else
      mouse.HostMove(in.x, in.y);
    if (mouse.generation() != before && mouse.present()) {
      unread_ = in.buttonsChange ? Unread::kButtons : Unread::kMove;
      fed = true;
    }
  }
  auto& keyboard = input::keyboard();
  while (!keyQueue_.empty() && keyboard.PushCode(keyQueue_.front())) {
    keyQueue_.pop_front();
    fed = true;
  }
  return fed;
}

// Full screen is the window manager's to give. A window without a frame has none that
// would (a bare X server, a kiosk): it then covers the screen itself, borderless.
void SdlHost::ToggleFullScreen() {
  if (ownFullScreen_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    ownFullScreen_ = false;
  } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(window_, 0);
  } else {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect b;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &b) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, b.x, b.y);
      SDL_SetWindowSize(window_, b.w, b.h);
      SDL_RaiseWindow(window_);
      ownFullScreen_ = true;
    }
  }
  forcePresent_ = true;
  repaintAll_ = true;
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
  if (!window_) return;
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
  std::vector<SDL_Rect> changed;
  Compose(target, changed);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (changed.empty()) return;
  if (target != surface)
    for (SDL_Rect r : changed) SDL_BlitSurface(target, &r, surface, &r);
  SDL_UpdateWindowSurfaceRects(window_, changed.data(), int(changed.size()));
}

namespace {
// Rows of the frame that changed, with the columns they changed in.
struct Band {
  int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
};
constexpr size_t kMaxBands = 16;  // beyond that, one rectangle around them all

std::vector<Band> ChangedBands(const uint8_t* now, const uint8_t* before, int w, int h) {
  std::vector<Band> bands;
  for (int y = 0; y < h; ++y) {
    const uint8_t *a = now + size_t(y) * size_t(w), *b = before + size_t(y) * size_t(w);
    if (std::memcmp(a, b, size_t(w)) == 0) continue;
    int x0 = 0, x1 = w;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1 - 1] == b[x1 - 1]) --x1;
    if (!bands.empty() && bands.back().y1 == y) {
      Band& last = bands.back();
      last.x0 = std::min(last.x0, x0), last.x1 = std::max(last.x1, x1), last.y1 = y + 1;
    } else {
      bands.push_back({x0, y, x1, y + 1});
    }
  }
  if (bands.size() > kMaxBands) {
    Band all = bands.front();
    for (const Band& b : bands)
      all = {std::min(all.x0, b.x0), all.y0, std::max(all.x1, b.x1), b.y1};
    bands.assign(1, all);
  }
  return bands;
}
}  // namespace

// Pre: target is a locked 32-bit surface.
void SdlHost::Compose(SDL_Surface* target, std::vector<SDL_Rect>& changed) {
  const auto& a = video::adapter();
  const auto& mouse = input::mouse();
  const SDL_PixelFormat* fmt = target->format;
  uint32_t* pixels = static_cast<uint32_t*>(target->pixels);
  const size_t pitch = size_t(target->pitch) / sizeof(uint32_t);
  const uint32_t black = SDL_MapRGB(fmt, 0, 0, 0);
  const Area area = PictureArea(target->w, target->h);
  const int fw = a.width(), fh = a.height();
  const bool graphics = a.graphics() && fw > 0 && fh > 0;

  bool all = repaintAll_ || target->w != shownW_ || target->h != shownH_ ||
             graphics != shownGraphics_;
  if (!graphics) {
    if (!all) return;
    SDL_FillRect(target, nullptr, black);
  } else {
    // The frame as shown: the pointer as the driver draws it, screen mask AND, then cursor
    // mask XOR, on the pixel's colour bits.
    visible_.assign(a.pixels(), a.pixels() + size_t(fw) * size_t(fh));
    if (mouse.Visible()) {
      const auto& shape = mouse.shape();
      const int px = mouse.status().x - shape.hotX, py = mouse.status().y - shape.hotY;
      const uint8_t bits = a.PixelMask();
      for (int r = 0; r < 16; ++r) {
        if (py + r < 0 || py + r >= fh) continue;
        uint8_t* row = visible_.data() + size_t(py + r) * size_t(fw);
        for (int k = 0; k < 16; ++k) {
          const int x = px + k;
          if (x < 0 || x >= fw) continue;
          const uint16_t bit = uint16_t(0x8000u >> k);
          uint8_t index = (shape.screenMask[r] & bit) ? row[x] : 0;
          if (shape.cursorMask[r] & bit) index ^= bits;
          row[x] = index;
        }
      }
    }
    uint32_t colour[256];
    for (int i = 0; i < 256; ++i) {
      uint32_t rgb = colours::Presented(a.ToRgb(uint8_t(i)));
      colour[i] = SDL_MapRGB(fmt, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }
    if (!scaler_.Matches(fw, fh, area.w, area.h)) {
      scaler_.Configure(fw, fh, area.w, area.h);
      all = true;
    }
    all = all || shown_.size() != visible_.size() ||
          std::memcmp(colour, shownColours_, sizeof colour) != 0;
    std::memcpy(shownColours_, colour, sizeof colour);

    rowPixels_.resize(size_t(fw));
    const Scaler::RowSource rows = [&](int y) {
      const uint8_t* src = visible_.data() + size_t(y) * size_t(fw);
      for (int x = 0; x < fw; ++x) rowPixels_[size_t(x)] = colour[src[x]];
      return rowPixels_.data();
    };
    uint32_t* picture = pixels + size_t(area.y) * pitch + size_t(area.x);
    if (all) {
      const SDL_Rect bars[] = {{0, 0, target->w, area.y},
                               {0, area.y + area.h, target->w, target->h - area.y - area.h},
                               {0, area.y, area.x, area.h},
                               {area.x + area.w, area.y, target->w - area.x - area.w, area.h}};
      for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
      scaler_.Draw(rows, picture, pitch, {0, 0, area.w, area.h});
    } else {
      for (const Band& b : ChangedBands(visible_.data(), shown_.data(), fw, fh)) {
        const Area r = scaler_.Affected(b.x0, b.y0, b.x1, b.y1);
        if (r.empty()) continue;
        scaler_.Draw(rows, picture, pitch, r);
        changed.push_back({area.x + r.x, area.y + r.y, r.w, r.h});
      }
    }
    shown_.swap(visible_);
  }
  if (all) changed.assign(1, {0, 0, target->w, target->h});
  shownW_ = target->w, shownH_ = target->h;
  shownGraphics_ = graphics;
  repaintAll_ = false;
}

}  // namespace sdl
}  // namespace host
