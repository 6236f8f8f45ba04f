// The desktop backend on SDL2. SDL events become BackendEvents for the window layer, input only for a
// window that takes it; windows present at most once per display refresh and before the program sleeps;
// waiting sleeps on the display connection and ends on time to the microsecond, watching the clock only
// for the kernel's usual lateness. The frame log (frame_log.h) is told of presents and changes. It never
// sees messages or HWNDs.
#include "sdl_backend.h"

#include <poll.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <ctime>

#include "display_scale.h"
#include "gdi/text/utf8.h"
#include "input_codes.h"
#include "sdl_window.h"
#include "win32.h"
#include "x11_connection.h"

namespace modlab::sdl {

namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;

// A maximised window's client area is the usable width less the two sides of the nominal frame.
constexpr int nominalFrameWidth = nominalFrame.left + nominalFrame.right;

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec;
}

// The window an input event names; 0 (never a window's) for any other event.
Uint32 inputWindowId(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        default:
            return 0;
    }
}

std::int64_t refreshIntervalOfMainDisplay() {
    SDL_DisplayMode mode{};
    int hertz = 60;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        hertz = mode.refresh_rate;
    }
    return nanosecondsPerSecond / hertz;
}

}  // namespace

SdlBackend::SdlBackend(int windowScale)
    : windowScale_(windowScale),
      refreshNanoseconds_(refreshIntervalOfMainDisplay()),
      lastPresent_(nowNanoseconds() - refreshNanoseconds_),
      frameLog_(monotonicNanoseconds) {
    // The kernel may delay a timed wait by its timer slack (50 us by default) to batch wake-ups; a
    // 3 ms pace loses several per cent to that, so this thread asks for 1 us.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
    assert(windowScale_ >= 1 && "the window scale is a whole factor of at least 1; see chooseDisplayScale");
}

SdlBackend::~SdlBackend() {
    shutdown();
}

void SdlBackend::shutdown() {
    frameLog_.finish();
    for (SdlWindow* window : windows_) {
        window->release();
    }
    windows_.clear();
    pending_.clear();
}

std::unique_ptr<NativeWindow> SdlBackend::createWindow(const NativeWindowSpec& request) {
    auto window = std::make_unique<SdlWindow>(*this, request);
    if (!window->valid()) {
        SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "cannot open the window \"%s\": %s", request.title.c_str(),
                     SDL_GetError());
        window->release();
        return nullptr;
    }
    windows_.push_back(window.get());
    if (displayConnection_ < 0) {
        displayConnection_ = x11ConnectionDescriptor(window->sdlWindow());
    }
    return window;
}

void SdlBackend::forget(const SdlWindow& window) {
    std::erase(windows_, &window);
    std::erase_if(pending_, [&window](const BackendEvent& event) { return event.window == &window; });
}

SdlWindow* SdlBackend::windowWithId(Uint32 id) const {
    for (SdlWindow* window : windows_) {
        if (window->id() == id) {
            return window;
        }
    }
    return nullptr;
}

SdlWindow* SdlBackend::inputTarget(const SDL_Event& event) const {
    SdlWindow* window = windowWithId(inputWindowId(event));
    return window != nullptr && window->enabled() ? window : nullptr;
}

bool SdlBackend::pollEvent(BackendEvent& event) {
    SDL_Event sdlEvent;
    while (pending_.empty() && SDL_PollEvent(&sdlEvent) != 0) {
        translate(sdlEvent);
    }
    if (pending_.empty()) {
        return false;
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
}

// Pixels waiting to be shown are presented by a wait that reaches past the next refresh slot, at that
// slot; a shorter wait leaves them to a later one. So a loop that waits every few milliseconds presents
// once per refresh, and a program that goes to sleep shows its last pixels first.
void SdlBackend::waitForEvent(std::int64_t deadlineNanoseconds) {
    if (!pending_.empty()) {
        return;
    }
    for (;;) {
        const std::int64_t now = nowNanoseconds();
        if (deadlineNanoseconds >= 0 && now >= deadlineNanoseconds) {
            return;
        }
        std::int64_t wakeAt = deadlineNanoseconds;
        if (anyNeedsPresent()) {
            const std::int64_t slot = lastPresent_ + refreshNanoseconds_;
            if (deadlineNanoseconds < 0 || deadlineNanoseconds >= slot) {
                if (now >= slot) {
                    presentAll(now);
                    continue;
                }
                wakeAt = slot;
            }
        }
        if (sleepUntil(wakeAt)) {
            return;
        }
    }
}

// Returns true when an event may have arrived. On X11 it waits on the connection itself, to the
// nanosecond; elsewhere SDL waits for events in whole milliseconds and the fraction left is slept.
bool SdlBackend::sleepUntil(std::int64_t wakeAt) {
    if (displayConnection_ >= 0) {
        return waitOnDisplayConnection(wakeAt);
    }
    if (wakeAt < 0) {
        return SDL_WaitEvent(nullptr) != 0;
    }
    const std::int64_t remaining = wakeAt - nowNanoseconds();
    const std::int64_t wholeMilliseconds = std::min<std::int64_t>(remaining / 1'000'000, INT_MAX);
    if (wholeMilliseconds > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(wholeMilliseconds)) != 0) {
        return true;
    }
    if (nowNanoseconds() < wakeAt) {
        const timespec until{static_cast<time_t>(wakeAt / nanosecondsPerSecond),
                             static_cast<long>(wakeAt % nanosecondsPerSecond)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    return false;
}

// SDL's own wait would also do this, but it wakes itself by sending an event to a window over a second
// connection; when that window is destroyed meanwhile, the X server answers with an error that ends the
// process as it closes. Pumping first leaves Xlib's queue empty, so the descriptor tells of anything new;
// a signal (SIGTERM, which SDL turns into a quit request) ends the wait too. A timed wait wakes early by
// the kernel's usual lateness and watches the clock for the rest, so that it ends on time.
bool SdlBackend::waitOnDisplayConnection(std::int64_t wakeAt) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        return true;
    }
    pollfd connection{displayConnection_, POLLIN, 0};
    if (wakeAt < 0) {
        return ppoll(&connection, 1, nullptr, nullptr) != 0;
    }
    const std::int64_t wakeEarlyAt = wakeAt - wakeLateness_.estimate();
    const std::int64_t remaining = wakeEarlyAt - nowNanoseconds();
    if (remaining > 0) {
        const timespec timeout{static_cast<time_t>(remaining / nanosecondsPerSecond),
                               static_cast<long>(remaining % nanosecondsPerSecond)};
        if (ppoll(&connection, 1, &timeout, nullptr) != 0) {
            return true;
        }
        wakeLateness_.record(wakeEarlyAt, nowNanoseconds());
    }
    while (nowNanoseconds() < wakeAt) {
    }
    return false;
}

bool SdlBackend::anyNeedsPresent() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const SdlWindow* w) { return w->needsPresent(); });
}

void SdlBackend::presentAll(std::int64_t now) {
    for (SdlWindow* window : windows_) {
        if (window->needsPresent()) {
            window->present();
        }
    }
    lastPresent_ = now;
    frameLog_.presented();
}

void SdlBackend::noteSurfaceChanged() {
    frameLog_.surfaceChanged();
}

std::int64_t SdlBackend::nowNanoseconds() {
    return monotonicNanoseconds();
}

std::int64_t SdlBackend::performanceFrequency() {
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

std::int64_t SdlBackend::performanceCount() {
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

int SdlBackend::fullScreenClientWidth() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > nominalFrameWidth) {
        return usable.w - nominalFrameWidth;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > nominalFrameWidth) {
        return mode.w - nominalFrameWidth;
    }
    return 0;
}

int SdlBackend::messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                           unsigned type) {
    constexpr unsigned buttonsMask = 0x0F;
    constexpr unsigned iconMask = 0xF0;
    const int onReturn = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const int onEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    std::vector<SDL_MessageBoxButtonData> buttons;
    int answerIfBoxFails = IDOK;
    switch (type & buttonsMask) {
        case MB_RETRYCANCEL:
            buttons = {{onReturn, IDRETRY, "Retry"}, {onEscape, IDCANCEL, "Cancel"}};
            answerIfBoxFails = IDCANCEL;  // never IDRETRY, which could ask again forever
            break;
        case MB_OKCANCEL:
            buttons = {{onReturn, IDOK, "OK"}, {onEscape, IDCANCEL, "Cancel"}};
            answerIfBoxFails = IDCANCEL;
            break;
        default:
            buttons = {{onReturn | onEscape, IDOK, "OK"}};
            break;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & iconMask) == MB_ICONEXCLAMATION) {
        flags = SDL_MESSAGEBOX_WARNING;
    }
    auto* parent = dynamic_cast<SdlWindow*>(owner);
    const std::string utf8Text = gdi::text::validUtf8(text);
    const std::string utf8Caption = gdi::text::validUtf8(caption);
    SDL_MessageBoxData box{};
    box.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // A hidden owner (the retry box comes before the window is shown) would hide the box with it.
    box.window = parent != nullptr && parent->shown() ? parent->sdlWindow() : nullptr;
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0 || answer <= 0) {
        // No box could be shown, or it was closed without a button: the safe answer.
        return answerIfBoxFails;
    }
    return answer;
}

void SdlBackend::setClipboardText(const std::string& text) {
    SDL_SetClipboardText(gdi::text::validUtf8(text).c_str());
}

void SdlBackend::translate(const SDL_Event& sdlEvent) {
    if (sdlEvent.type == SDL_QUIT) {
        // An interrupt from the terminal (SDL turns SIGINT and SIGTERM into SDL_QUIT): end the program by
        // closing its main window, the first without an owner, even behind a modal dialog.
        const auto target = std::find_if(windows_.begin(), windows_.end(),
                                         [](const SdlWindow* w) { return !w->isDialog() && w->valid(); });
        if (target != windows_.end()) {
            BackendEvent event;
            event.kind = BackendEvent::Kind::QuitRequested;
            event.window = *target;
            pending_.push_back(event);
        }
        return;
    }
    if (sdlEvent.type == SDL_WINDOWEVENT) {
        if (SdlWindow* window = windowWithId(sdlEvent.window.windowID)) {
            translateWindowEvent(sdlEvent.window, *window);
        }
        return;
    }
    if (SdlWindow* window = inputTarget(sdlEvent)) {
        translateInput(sdlEvent, *window);
    }
}

void SdlBackend::translateInput(const SDL_Event& sdlEvent, SdlWindow& window) {
    BackendEvent event;
    event.window = &window;
    switch (sdlEvent.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& key = sdlEvent.key.keysym;
            event.modifiers = keyModifiersFor(key.mod);
            event.virtualKey = virtualKeyFor(key.sym, key.scancode);
            const bool alt = (event.modifiers & static_cast<unsigned>(KeyModifier::Alt)) != 0;
            if (sdlEvent.type == SDL_KEYDOWN && event.virtualKey == VK_F4 && alt) {
                // Alt+F4 reaches the program only where no window manager has taken it: close as Windows
                // does.
                if (sdlEvent.key.repeat == 0) {
                    event.kind = BackendEvent::Kind::CloseRequested;
                    pending_.push_back(event);
                }
                return;
            }
            if (event.virtualKey == 0) {
                return;
            }
            event.kind =
                sdlEvent.type == SDL_KEYDOWN ? BackendEvent::Kind::KeyDown : BackendEvent::Kind::KeyUp;
            event.repeat = sdlEvent.key.repeat != 0;
            pending_.push_back(event);
            return;
        }
        case SDL_TEXTINPUT:
            event.kind = BackendEvent::Kind::Text;
            for (const char32_t character : typedCharacters(sdlEvent.text.text)) {
                event.character = character;
                pending_.push_back(event);
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? BackendEvent::Kind::MouseDown
                                                              : BackendEvent::Kind::MouseUp;
            event.x = clientCoordinate(sdlEvent.button.x, window.scale());
            event.y = clientCoordinate(sdlEvent.button.y, window.scale());
            switch (sdlEvent.button.button) {
                case SDL_BUTTON_LEFT:
                    event.button = 1;
                    break;
                case SDL_BUTTON_RIGHT:
                    event.button = 2;
                    break;
                case SDL_BUTTON_MIDDLE:
                    event.button = 3;
                    break;
                default:
                    return;
            }
            pending_.push_back(event);
            return;
        case SDL_MOUSEMOTION:
            event.kind = BackendEvent::Kind::MouseMove;
            event.x = clientCoordinate(sdlEvent.motion.x, window.scale());
            event.y = clientCoordinate(sdlEvent.motion.y, window.scale());
            pending_.push_back(event);
            return;
        case SDL_MOUSEWHEEL: {
            if (sdlEvent.wheel.y == 0) {
                return;
            }
            constexpr int wheelDeltaPerNotch = 120;
            event.kind = BackendEvent::Kind::MouseWheel;
            SDL_GetMouseState(&event.x, &event.y);
            event.x = clientCoordinate(event.x, window.scale());
            event.y = clientCoordinate(event.y, window.scale());
            const int notches =
                sdlEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdlEvent.wheel.y : sdlEvent.wheel.y;
            event.wheelDelta = notches * wheelDeltaPerNotch;
            pending_.push_back(event);
            return;
        }
        default:
            return;
    }
}

void SdlBackend::translateWindowEvent(const SDL_WindowEvent& windowEvent, SdlWindow& window) {
    BackendEvent event;
    event.window = &window;
    switch (windowEvent.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL reports a new size more than once (resized, then size changed); the layer hears it once,
            // and only when the client size changes: at a scale above 1 the user resizes in its units.
            event.width = clientLength(windowEvent.data1, window.scale());
            event.height = clientLength(windowEvent.data2, window.scale());
            if (window.minimized() || event.width <= 0 || event.height <= 0 ||
                !window.noteReportedSize(event.width, event.height)) {
                return;
            }
            event.kind = BackendEvent::Kind::Resized;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (window.minimized()) {
                return;
            }
            window.noteMinimized(true);
            event.kind = BackendEvent::Kind::Minimized;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: {
            const bool wasMinimized = window.minimized();
            window.noteMinimized(false);
            event.width = window.clientWidth();
            event.height = window.clientHeight();
            if (!window.noteReportedSize(event.width, event.height)) {
                return;
            }
            event.kind = wasMinimized ? BackendEvent::Kind::Restored : BackendEvent::Kind::Resized;
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            window.markExposed();
            event.kind = BackendEvent::Kind::Exposed;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!window.enabled()) {
                return;  // a window disabled by a modal dialog does not close, as on Windows
            }
            event.kind = BackendEvent::Kind::CloseRequested;
            break;
        default:
            return;
    }
    pending_.push_back(event);
}

}  // namespace modlab::sdl
