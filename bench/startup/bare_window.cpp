// The least a program can do to show a picture the way the suite does: an SDL2 window
// surface, filled once, then waiting for a key or the close box (or the seconds given as
// the only argument, 30 by default). The yardstick for the suite's start-up.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const Uint64 limitMs = Uint64(argc > 1 ? std::atoi(argv[1]) : 30) * 1000;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bench_bare_window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0xAA));
  SDL_UpdateWindowSurface(window);

  const Uint64 end = SDL_GetTicks64() + limitMs;
  for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, int(end - now))) continue;
    if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
      SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
