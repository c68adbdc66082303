// The X server going away under the window: the end of the session, not of the process.
#pragma once

struct SDL_Window;

namespace host::sdl {

// Hooks Xlib (the copy SDL loaded for the window) so that a broken connection notes the
// session's end (SessionEnd::kDisplayLost) and lets the program live on to save, where
// Xlib would end the process. Answers the connection's descriptor, to wait on; -1 with
// another video driver, or an Xlib before 1.7 (nothing is hooked then).
int WatchXConnection(SDL_Window* window);

// True once the connection broke: nothing of SDL's video may be called any more.
bool XConnectionLost();

}  // namespace host::sdl
