#include "platform/host/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/host/hosts.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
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

Area PictureArea(int w, int h) {
  if (w < kUnitWidth || h < kUnitHeight) return {0, 0, w, h};
  int f = FitScale(w, h);
  int pw = kUnitWidth * f, ph = kUnitHeight * f;
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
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

SdlHost::SdlHost(const platform::Options& options) : options_(options) {}

SdlHost::~SdlHost() {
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

  int scale = options_.scale;
  if (scale <= 0) {
    SDL_Rect usable;
    scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? FitScale(usable.w, usable.h) : 1;
  }
  std::string title = std::filesystem::path(platform::ExecutablePath()).stem().string();
  Uint32 flags = options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kUnitWidth * scale, kUnitHeight * scale, flags);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is drawn in the picture
  buttons_ = 0;
  unread_ = Unread::kNothing;
  dropText_ = false;
  presentedOnce_ = false;
  forcePresent_ = true;
  PresentIfDue();
  return true;
}

void SdlHost::CloseDisplay() {
  if (!window_) return;
  if (converted_) SDL_FreeSurface(converted_);
  converted_ = nullptr;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  mouseQueue_.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlHost::Ticks() { return TicksAt(LocalMsSinceMidnight()); }

void SdlHost::Pump() {
  if (!window_) return;
  bool input = Drain();
  input |= Feed();
  // A program that holds a button polls for "button held" without a pause: when no input
  // came, hand the processor back for a moment.
  if (!input && input::mouse().status().buttons != 0) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 1)) {
      Handle(event);
      Drain();
      Feed();
    }
  }
  PresentIfDue();
}

void SdlHost::Wait() {
  if (!window_) {
    SleepMs(MsToNextTick(LocalMsSinceMidnight()));
    return;
  }
  bool fed = Feed();
  PresentIfDue();
  if (fed) return;
  const uint32_t start = Ticks();
  while (!WaitForEvent()) {
    if (Ticks() != start) return;
  }
}

void SdlHost::WaitTick() {
  const uint32_t start = Ticks();
  while (Ticks() == start) {
    if (window_)
      WaitForEvent();
    else
      SleepMs(MsToNextTick(LocalMsSinceMidnight()));
  }
}

int SdlHost::MsUntilWakeUp() const {
  uint64_t ms = MsToNextTick(LocalMsSinceMidnight());
  if (presentPending_) {
    uint64_t since = SDL_GetTicks64() - lastPresentMs_;
    ms = std::min(ms, since >= kFrameMs ? 1 : kFrameMs - since);
  }
  return int(std::max<uint64_t>(1, ms));
}

bool SdlHost::WaitForEvent() {
  SDL_Event event;
  bool got = SDL_WaitEventTimeout(&event, MsUntilWakeUp()) != 0;
  if (got) {
    Handle(event);
    Drain();
  }
  Feed();
  PresentIfDue();
  return got;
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
      int x, y;
      ToScreen(e.button.x, e.button.y, x, y);
      QueueMove(x, y);
      buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? uint8_t(buttons_ | bit) : uint8_t(buttons_ & ~bit);
      mouseQueue_.push_back({true, x, y, buttons_});
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          forcePresent_ = true;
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

bool SdlHost::Feed() {
  bool fed = false;
  auto& mouse = input::mouse();
  if (mouse.queriesSinceChange() > 0 || !mouse.present()) unread_ = Unread::kNothing;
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

void SdlHost::ToScreen(int wx, int wy, int& x, int& y) const {
  const auto& a = video::adapter();
  int fw = a.graphics() ? a.width() : kUnitWidth, fh = a.graphics() ? a.height() : kUnitHeight;
  int sw = kUnitWidth, sh = kUnitHeight;
  if (window_) SDL_GetWindowSize(window_, &sw, &sh);
  Area area = PictureArea(sw, sh);
  if (area.w <= 0 || area.h <= 0) {
    x = y = 0;
    return;
  }
  x = std::clamp(int(int64_t(wx - area.x) * fw / area.w), 0, fw - 1);
  y = std::clamp(int(int64_t(wy - area.y) * fh / area.h), 0, fh - 1);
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
  Compose(target);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window_);
}

// Pre: target is a locked 32-bit surface.
void SdlHost::Compose(SDL_Surface* target) {
  const auto& a = video::adapter();
  const auto& mouse = input::mouse();
  const SDL_PixelFormat* fmt = target->format;
  auto rowAt = [&](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                       size_t(y) * size_t(target->pitch));
  };
  const uint32_t black = SDL_MapRGB(fmt, 0, 0, 0);
  const Area area = PictureArea(target->w, target->h);
  for (int y = 0; y < target->h; ++y) {  // borders
    uint32_t* row = rowAt(y);
    if (y < area.y || y >= area.y + area.h) {
      std::fill(row, row + target->w, black);
    } else {
      std::fill(row, row + area.x, black);
      std::fill(row + area.x + area.w, row + target->w, black);
    }
  }
  const int fw = a.width(), fh = a.height();
  if (!a.graphics() || fw <= 0 || fh <= 0) {
    for (int y = area.y; y < area.y + area.h; ++y)
      std::fill(rowAt(y) + area.x, rowAt(y) + area.x + area.w, black);
    return;
  }

  uint32_t colour[256];
  for (int i = 0; i < 256; ++i) {
    uint32_t rgb = a.ToRgb(uint8_t(i));
    colour[i] = SDL_MapRGB(fmt, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
  }
  if (columnMap_.size() != size_t(area.w) || row_.size() != size_t(fw)) {
    columnMap_.resize(size_t(area.w));
    for (int x = 0; x < area.w; ++x) columnMap_[size_t(x)] = uint16_t(int64_t(x) * fw / area.w);
    row_.resize(size_t(fw));
  }

  // The pointer as the driver draws it: screen mask AND, then cursor mask XOR, on the
  // pixel's colour bits.
  const bool pointer = mouse.Visible();
  const auto& shape = mouse.shape();
  const int px = mouse.status().x - shape.hotX, py = mouse.status().y - shape.hotY;
  const uint8_t bits = a.PixelMask();

  int lastSource = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = 0; y < area.h; ++y) {
    uint32_t* out = rowAt(area.y + y) + area.x;
    const int sy = int(int64_t(y) * fh / area.h);
    if (sy == lastSource) {
      std::memcpy(out, lastRow, size_t(area.w) * sizeof(uint32_t));
      continue;
    }
    const uint8_t* src = a.pixels() + size_t(sy) * size_t(fw);
    for (int x = 0; x < fw; ++x) row_[size_t(x)] = colour[src[x]];
    if (pointer && sy >= py && sy < py + 16) {
      const uint16_t screen = shape.screenMask[sy - py], cursor = shape.cursorMask[sy - py];
      for (int k = 0; k < 16; ++k) {
        const int x = px + k;
        if (x < 0 || x >= fw) continue;
        const uint16_t bit = uint16_t(0x8000u >> k);
        uint8_t index = (screen & bit) ? src[x] : 0;
        if (cursor & bit) index ^= bits;
        row_[size_t(x)] = colour[index];
      }
    }
    for (int x = 0; x < area.w; ++x) out[x] = row_[columnMap_[size_t(x)]];
    lastSource = sy;
    lastRow = out;
  }
}

}  // namespace sdl
}  // namespace host
