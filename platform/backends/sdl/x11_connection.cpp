// SDL's X connection seen from Xlib: its descriptor and the process's I/O error handler.
#include "x11_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace modlab::sdl {

namespace {

constexpr int exitDisplayLost = 2;

// Xlib calls this once the connection is unusable. Nothing can be shown or closed on it any more, so
// the process ends at once, without exit handlers that would talk to the dead connection again.
int onDisplayLost(Display* /*display*/) {
    std::fprintf(stderr, "%s: lost the connection to the display; exiting\n", program_invocation_short_name);
    std::fflush(stderr);
    std::_Exit(exitDisplayLost);
}

}  // namespace

int x11ConnectionDescriptor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return -1;
    }
    return XConnectionNumber(info.info.x11.display);
}

void installX11ErrorHandlers() {
    XSetIOErrorHandler(onDisplayLost);
}

}  // namespace modlab::sdl
