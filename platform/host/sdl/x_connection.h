// The display going away under the window (the X server, the Wayland compositor): the end
// of the session, not of the process.
#pragma once

struct SDL_Window;

namespace host::sdl {

// Hooks Xlib (the copy SDL loaded for the window) so that a broken connection notes the
// session's end (SessionEnd::kDisplayLost) and lets the program live on to save, where
// Xlib would end the process. Answers the connection's descriptor, to wait on; -1 with
// another video driver, or an Xlib before 1.7 (nothing is hooked then).
int WatchXConnection(SDL_Window* window);

// With SDL's Wayland driver, a compositor that went away reaches the program only as
// SDL_QUIT, as a window closed by the pupil does; the two are told apart by the display
// connection's error. True (the session's end noted as kDisplayLost) when it has failed.
bool WaylandConnectionFailed(SDL_Window* window);

// True once the connection (X or Wayland) broke: nothing of SDL's video may be called any
// more.
bool DisplayConnectionLost();

}  // namespace host::sdl
