#include "platform/host/sdl/x_connection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

#include "platform/host/host.h"

namespace host::sdl {

namespace {
std::atomic<bool> lost{false};

int OnConnectionLost(Display*) {
  lost = true;
  NoteSessionEnd(SessionEnd::kDisplayLost);
  return 0;
}
void KeepRunning(Display*, void*) {}
}  // namespace

int WatchXConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  // SDL loads Xlib itself: its copy is the one to hook.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return -1;
  using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
  using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
  auto setIo = reinterpret_cast<SetIoHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  auto setExit = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  // Without the exit handler, Xlib would end the process when the first handler returns.
  // Only the window's connection has it: SDL's other one (that wakes SDL's own wait from
  // another thread) is never used, since the host waits on the connection itself.
  using Fd = int (*)(Display*);
  auto connectionNumber = reinterpret_cast<Fd>(dlsym(xlib, "XConnectionNumber"));
  int fd = -1;
  if (setIo && setExit && connectionNumber) {
    setIo(OnConnectionLost);
    setExit(info.info.x11.display, KeepRunning, nullptr);
    fd = connectionNumber(info.info.x11.display);
  }
  dlclose(xlib);  // still loaded by SDL
  return fd;
}

bool WaylandConnectionFailed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
      !info.info.wl.display)
    return false;
  // SDL loads the Wayland client library itself; a failed connection keeps its error.
  void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!wayland) return false;
  using GetError = int (*)(wl_display*);
  auto getError = reinterpret_cast<GetError>(dlsym(wayland, "wl_display_get_error"));
  bool failed = getError && getError(info.info.wl.display) != 0;
  dlclose(wayland);
  if (failed) {
    lost = true;
    NoteSessionEnd(SessionEnd::kDisplayLost);
  }
  return failed;
}

bool DisplayConnectionLost() { return lost; }

}  // namespace host::sdl
