// The entry point of every program on the desktop: starts SDL's video, installs the SDL backend, calls the
// program's WinMain and returns its result as the exit code. With no display, or when the display or the
// program's window goes away, it says so in one line and exits with 2. On X11 it picks the scale factor
// for high-density screens from the user's settings. It holds no program logic.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display_scale.h"
#include "sdl_backend.h"
#include "user/backend.h"
#include "x11_connection.h"

namespace {

constexpr int exitNoDisplay = 2;

std::string programName(const std::string& command) {
    const std::size_t slash = command.find_last_of('/');
    return slash == std::string::npos ? command : command.substr(slash + 1);
}

std::string missingDisplayReason(const std::string& sdlSays) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 != nullptr && *x11 != '\0';
    const bool hasWayland = wayland != nullptr && *wayland != '\0';
    if (!hasX11 && !hasWayland) {
        return "DISPLAY is not set";
    }
    const std::string reason = hasX11 ? "cannot open DISPLAY=" + std::string(x11)
                                      : "cannot open WAYLAND_DISPLAY=" + std::string(wayland);
    return sdlSays.empty() ? reason : reason + ": " + sdlSays;
}

// Starts SDL's video on a real display. SDL would otherwise fall back to its offscreen driver when there
// is no display, and a window nobody can see is no use; probing Wayland with no WAYLAND_DISPLAY would also
// print a stray line. A driver the user names in SDL_VIDEODRIVER is taken as it is. On failure `why`
// holds what SDL said about the first driver tried.
bool startVideoOnADisplay(std::string& why) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
        why = SDL_GetError();
        return false;
    }
    const auto isSet = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && *value != '\0';
    };
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev" ||
            (driver == "x11" && !isSet("DISPLAY")) || (driver == "wayland" && !isSet("WAYLAND_DISPLAY"))) {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (SDL_GetNumVideoDisplays() > 0) {
                return true;
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (why.empty()) {
            why = SDL_GetError();
        }
    }
    return false;
}

// SDL2 on X11 never reports a high-density screen, so the factor comes from the settings other toolkits
// read: the environment first, then the X server's resources (a connection is opened only when the
// environment decides nothing). Each unusable setting is named in one line.
int scaleFromUserSettings(const std::string& program) {
    const auto lookup = [](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == modlab::sdl::xftDpiResource) {
            return modlab::sdl::x11ServerResource(name, "Xft.Dpi");
        }
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    std::vector<std::string> complaints;
    const int scale = modlab::sdl::chooseDisplayScale(lookup, complaints);
    for (const std::string& complaint : complaints) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), complaint.c_str());
    }
    return scale;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 0 && argv[0] != nullptr ? argv[0] : "program";
    SDL_SetMainReady();
    // Closing the last window is the program's decision (WM_CLOSE), not SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A teaching program left open may well be idle: let the screen saver run.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    if (std::string why; !startVideoOnADisplay(why)) {
        std::fprintf(stderr,
                     "%s: no display found (%s); run it on a desktop, or under X with `xvfb-run -a %s`\n",
                     programName(command).c_str(), missingDisplayReason(why).c_str(), command.c_str());
        SDL_Quit();
        return exitNoDisplay;
    }

    // Window pixels per client pixel: chosen here on X11, where SDL2 never reports a dense screen; elsewhere
    // (Wayland, macOS) SDL enlarges the window surface itself and each window follows that.
    int windowScale = 1;
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
        // Pixels go to the X server through shared memory, changed rows only. SDL's default on X11 draws
        // through OpenGL, which redraws the whole window on every present and, with no GPU, costs a software
        // rasterizer's start-up and CPU. A value in the environment still wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        modlab::sdl::endProcessWhenDisplayOrWindowIsLost();
        windowScale = scaleFromUserSettings(programName(command));
    }

    auto backend = std::make_unique<modlab::sdl::SdlBackend>(windowScale);
    modlab::sdl::SdlBackend& desktop = *backend;
    modlab::installBackend(std::move(backend));

    const int exitCode = modlab::runWinMain();

    // Windows the program did not destroy (it may return before showing any) lose their SDL objects here,
    // before SDL goes.
    desktop.shutdown();
    SDL_Quit();
    return exitCode;
}
