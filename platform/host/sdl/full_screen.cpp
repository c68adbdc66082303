#include "platform/host/sdl/full_screen.h"

#include <algorithm>

namespace host::sdl {

void FullScreen::Toggle(SDL_Window* window) {
  if (own_) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    own_ = false;
  } else if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(window, 0);
  } else {
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect b;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &b) == 0) {
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, b.x, b.y);
      SDL_SetWindowSize(window, b.w, b.h);
      SDL_RaiseWindow(window);
      own_ = true;
    }
  }
}

}  // namespace host::sdl
