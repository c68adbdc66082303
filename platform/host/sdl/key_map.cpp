#include "platform/host/sdl/key_map.h"

#include <cstring>

#include "platform/input/keys.h"
#include "platform/text/cp437.h"

namespace host::sdl {

namespace {
// Scan codes of the keys that give no character.
enum Scan : uint16_t {
  kScanF1 = 0x3B, kScanShiftF1 = 0x54, kScanCtrlF1 = 0x5E, kScanAltF1 = 0x68,
  kScanCtrlLeft = 0x73, kScanCtrlRight = 0x74, kScanCtrlEnd = 0x75, kScanCtrlHome = 0x77,
};
constexpr uint16_t Extended(uint16_t scan) { return uint16_t(256 + scan); }
}  // namespace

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

void TypedKeys(const char* text, std::deque<uint16_t>& keys) {
  size_t n = std::strlen(text), i = 0;
  while (i < n) {
    long u = cp437::DecodeUtf8(text, n, i);
    int c = u < 0 ? -1 : cp437::FromUnicode(char32_t(u));
    if (c > 0) keys.push_back(uint16_t(c));
  }
}

}  // namespace host::sdl
