// Where the desktop backend reaches past SDL to its connection to the X server: the connection's file
// descriptor, so that waits end on time to the microsecond and never need SDL's wake-up events, and the
// process's handlers for X errors it cannot act on.
#pragma once

#include <SDL.h>

namespace modlab::sdl {

// The descriptor of the X connection behind the window, or -1 when SDL does not run on X11.
int x11ConnectionDescriptor(SDL_Window* window);

// A lost display ends the process with one line and exit code 2, instead of leaving Xlib or SDL to
// retry on a dead connection. Call once SDL's video runs on the X11 driver.
void installX11ErrorHandlers();

}  // namespace modlab::sdl
