// Full screen on and off (F11, Alt-Enter, --fullscreen at the start).
#pragma once

#include <SDL.h>

namespace host::sdl {

class FullScreen {
 public:
  // Full screen is the window manager's to give. A window without a frame has none that
  // would (a bare X server, a kiosk): it then covers the screen itself, borderless, and
  // goes back to where it was.
  void Toggle(SDL_Window* window);

 private:
  SDL_Rect windowed_{};  // where the window was before full screen
  bool own_ = false;     // covering the screen without a window manager
};

}  // namespace host::sdl
