// SDL's X connection seen from Xlib: its descriptor, frame extents asked of the window manager, and the
// process's handlers for a lost connection and for errors about a window another client destroyed; the
// server's resource database.
#include "x11_connection.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace modlab::sdl {

namespace {

constexpr int exitDisplayLost = 2;

// Nothing can be shown or closed any more, so the process ends at once, without exit handlers that would
// talk to the display again.
[[noreturn]] void endProcess(const char* why) {
    std::fprintf(stderr, "%s: %s; exiting\n", program_invocation_short_name, why);
    std::fflush(stderr);
    std::_Exit(exitDisplayLost);
}

// Xlib calls this once the connection is unusable.
int onDisplayLost(Display* /*display*/) {
    endProcess("lost the connection to the display");
}

// What the process's X error handler needs, kept here because Xlib gives a handler no data of its own: the
// X ids of the windows watched and the handler installed before it.
struct ErrorWatch {
    XErrorHandler previous = nullptr;
    std::vector<XID> windows;
};

ErrorWatch& errorWatch() {
    static ErrorWatch watch;
    return watch;
}

// SDL expects no error about its own windows (it catches the ones it expects with handlers of its own for
// the moment of the request), so one about a watched window means that another client destroyed it. Any
// other error goes where it went before.
int onXError(Display* display, XErrorEvent* error) {
    const ErrorWatch& watch = errorWatch();
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        std::find(watch.windows.begin(), watch.windows.end(), error->resourceid) != watch.windows.end()) {
        endProcess("its window was destroyed by another program");
    }
    return watch.previous(display, error);
}

struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};
using XData = std::unique_ptr<unsigned char, XFreeDeleter>;

// The 32-bit items of a window property (Xlib hands them over as longs), or none when it is not set.
std::vector<long> propertyItems(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, bytesAfter = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                                          &actualFormat, &count, &bytesAfter, &raw);
    const XData data(raw);
    if (status != Success || data == nullptr || actualType != type || actualFormat != 32) {
        return {};
    }
    const auto* items = reinterpret_cast<const long*>(data.get());
    return std::vector<long>(items, items + count);
}

struct X11Window {
    Display* display;
    Window window;
};

// The Xlib handles behind an SDL window, when SDL runs on X11.
std::optional<X11Window> x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return std::nullopt;
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

bool windowManagerTellsFramesInAdvance(Display* display, Window root, Atom request) {
    for (const long supported :
         propertyItems(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM)) {
        if (static_cast<Atom>(supported) == request) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A window manager that lists _NET_REQUEST_FRAME_EXTENTS sets _NET_FRAME_EXTENTS on a window that is
// not yet mapped when asked to. The answer is polled for, each wait ending early when anything arrives
// on the connection.
std::optional<WindowFrame> x11FrameBeforeShowing(SDL_Window* window, int patienceMilliseconds) {
    const std::optional<X11Window> x11 = x11WindowOf(window);
    if (!x11) {
        return std::nullopt;
    }
    Display* display = x11->display;
    const Window client = x11->window;
    const Window root = DefaultRootWindow(display);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (!windowManagerTellsFramesInAdvance(display, root, request)) {
        return std::nullopt;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);

    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMilliseconds);
    for (;;) {
        // left, right, top, bottom
        if (const std::vector<long> sides = propertyItems(display, client, extents, XA_CARDINAL);
            sides.size() == 4) {
            return WindowFrame{static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                               static_cast<int>(sides[1]), static_cast<int>(sides[3])};
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= giveUpAt) {
            return std::nullopt;
        }
        pollfd connection{XConnectionNumber(display), POLLIN, 0};
        const auto wait = std::min(std::chrono::milliseconds(5),
                                   std::chrono::ceil<std::chrono::milliseconds>(giveUpAt - now));
        poll(&connection, 1, static_cast<int>(wait.count()));
    }
}

int x11ConnectionDescriptor(SDL_Window* window) {
    const std::optional<X11Window> x11 = x11WindowOf(window);
    return x11 ? XConnectionNumber(x11->display) : -1;
}

std::optional<std::string> x11ServerResource(const char* name, const char* className) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (display == nullptr) {
        return std::nullopt;
    }
    // Xlib fetched the server's RESOURCE_MANAGER property when it opened the connection.
    const char* resources = XResourceManagerString(display.get());
    if (resources == nullptr) {
        return std::nullopt;
    }
    XrmInitialize();
    const std::unique_ptr<std::remove_pointer_t<XrmDatabase>, decltype(&XrmDestroyDatabase)> database(
        XrmGetStringDatabase(resources), XrmDestroyDatabase);
    char* type = nullptr;
    XrmValue value{};
    if (database == nullptr || XrmGetResource(database.get(), name, className, &type, &value) != True ||
        value.addr == nullptr) {
        return std::nullopt;
    }
    return std::string(value.addr, strnlen(value.addr, value.size));
}

void endProcessWhenDisplayOrWindowIsLost() {
    XSetIOErrorHandler(onDisplayLost);
    errorWatch().previous = XSetErrorHandler(onXError);
}

void watchForDestruction(SDL_Window* window) {
    if (const std::optional<X11Window> x11 = x11WindowOf(window)) {
        errorWatch().windows.push_back(x11->window);
    }
}

void stopWatchingForDestruction(SDL_Window* window) {
    if (const std::optional<X11Window> x11 = x11WindowOf(window)) {
        std::erase(errorWatch().windows, x11->window);
    }
}

}  // namespace modlab::sdl
