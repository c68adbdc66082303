// SDL's keys and typed text as the BIOS keyboard gives them: a character, or 256 + a scan
// code (Alt-letter is 256 + the letter's scan code).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

namespace host::sdl {

// The key code a key press gives by itself (character, or 256 + scan code), 0 for none:
// plain characters arrive as text instead. Left Alt is Alt; right Alt is left to the
// layout (AltGr types characters).
uint16_t KeyCode(SDL_Keycode key, uint16_t mods);
// A press with Ctrl or Alt held, or of a key that gives a code, is never also typed text.
bool KeyIsNotText(SDL_Keycode key, uint16_t mods);
// F11 and Alt-Enter switch full screen on and off; the program never sees them.
bool TogglesFullScreen(SDL_Keycode key, uint16_t mods);
// The code page 437 keys of typed UTF-8 text, added to `keys`; a character that code
// page 437 lacks is not typed.
void TypedKeys(const char* utf8, std::deque<uint16_t>& keys);

}  // namespace host::sdl
