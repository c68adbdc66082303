#include "platform/host/sdl/x_connection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include "platform/host/host.h"

namespace host::sdl {

namespace {
volatile bool lost = false;

int OnConnectionLost(Display*) {
  lost = true;
  NoteSessionEnd(SessionEnd::kDisplayLost);
  return 0;
}
void KeepRunning(Display*, void*) {}
}  // namespace

void WatchXConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads Xlib itself: its copy is the one to hook.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
  using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
  auto setIo = reinterpret_cast<SetIoHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  auto setExit = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  // Without the exit handler, Xlib would end the process when the first handler returns.
  if (setIo && setExit) {
    setIo(OnConnectionLost);
    setExit(info.info.x11.display, KeepRunning, nullptr);
  }
  dlclose(xlib);  // still loaded by SDL
}

bool XConnectionLost() { return lost; }

}  // namespace host::sdl
