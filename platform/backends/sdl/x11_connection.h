// Where the desktop backend reaches past SDL to its connection to the X server: the connection's file
// descriptor, so that waits end on time to the microsecond and never need SDL's wake-up events, the
// window manager's frame before a window is shown, the process's handlers for a lost connection or window,
// and the X server's resources (read over a short connection of its own, since SDL shows its own only per
// window).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "user/backend.h"

namespace modlab::sdl {

// The descriptor of the X connection behind the window, or -1 when SDL does not run on X11.
int x11ConnectionDescriptor(SDL_Window* window);

// The frame the window manager will put around the window, asked for before the window is first shown
// (so that it can open at its final size); nothing when SDL does not run on X11, no window manager says
// it answers such requests, or none answers within `patienceMilliseconds`.
std::optional<WindowFrame> x11FrameBeforeShowing(SDL_Window* window, int patienceMilliseconds);

// The value of a resource in the X server's resource database (what xrdb loads), for example "Xft.dpi"
// of class "Xft.Dpi"; nothing when no X server can be reached, it holds no database or not that resource.
std::optional<std::string> x11ServerResource(const char* name, const char* className);

// A lost display, or a window of this process destroyed by another X client (xdotool windowclose), ends
// the process with one line and exit code 2, instead of leaving Xlib or SDL to retry on a dead connection
// or to abort on the errors about the window that is gone. Call once SDL's video runs on the X11 driver.
void endProcessWhenDisplayOrWindowIsLost();

// The windows whose destruction by another client ends the process: each from when SDL has made it until
// just before SDL destroys it. Nothing happens when SDL does not run on X11.
void watchForDestruction(SDL_Window* window);
void stopWatchingForDestruction(SDL_Window* window);

}  // namespace modlab::sdl
