// The message queue: which message comes next, backend events turned into messages, and timers.
// Order: posted messages (first in, first out), then input, then WM_QUIT, then WM_PAINT, then WM_TIMER.
// Paints and ticks are never stored; they are made when asked for, so they cannot pile up.
#include "message_queue.h"

#include <algorithm>
#include <limits>
#include <string>

#include "description_keeper.h"
#include "gdi/text/utf8.h"
#include "object_log.h"
#include "window.h"

namespace modlab::user {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;
// The platform's shortest and longest timer periods, in milliseconds.
constexpr UINT shortestTimerPeriod = 10;
constexpr UINT longestTimerPeriod = 0x7FFFFFFF;

bool isDescendantOrSelf(HWND hwnd, HWND ancestor) {
    for (Window* window = windowTable().find(hwnd); window != nullptr;
         window = windowTable().find(window->parent)) {
        if (window->handle == ancestor) {
            return true;
        }
    }
    return false;
}

bool matches(const MessageFilter& filter, HWND hwnd, UINT message) {
    bool inRange =
        (filter.first == 0 && filter.last == 0) || (message >= filter.first && message <= filter.last);
    return inRange && (filter.hwnd == nullptr || isDescendantOrSelf(hwnd, filter.hwnd));
}

// The deepest visible child of `window` under the client point (x, y), which becomes relative to it.
Window* windowAt(Window& window, int& x, int& y) {
    for (Window* child : windowTable().children(window.handle)) {
        if (child->visible && x >= child->x && y >= child->y && x < child->x + child->surface.width() &&
            y < child->y + child->surface.height()) {
            x -= child->x;
            y -= child->y;
            return windowAt(*child, x, y);
        }
    }
    return &window;
}

// The window that keyboard input (and the wheel) goes to as the program takes it: the focus window, or
// with no focus the top-level window the host sent the input to. Decided then, not when the input
// arrived, so that a key that opens a modal dialog sends the keys behind it to the dialog, as on the
// platform. Null when that window takes no input (it is disabled, or gone).
Window* keyboardTarget(HWND hostWindow) {
    auto& table = windowTable();
    Window* target = table.find(table.focus);
    if (target == nullptr) {
        target = table.find(hostWindow);
    }
    return target != nullptr && acceptsInput(*target) ? target : nullptr;
}

}  // namespace

MessageQueue& messageQueue() {
    windowTable();  // built first, so that it is destroyed after the queue
    static MessageQueue queue;
    return queue;
}

DWORD messageTime() {
    return static_cast<DWORD>(backend().nowNanoseconds() / nanosecondsPerMillisecond);
}

bool MessageQueue::take(MSG& message, const MessageFilter& filter, bool remove) {
    // The program has run since it last looked at its queue; what the backend reads from here on (its
    // events, the actions of a test) sees the state as it is now.
    noteProgramMayRun();
    pumpBackendEvents();
    if (takeQueued(posted_, message, filter, remove) || takeInput(message, filter, remove)) {
        return true;
    }
    if (quitPosted_) {
        message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, messageTime(), POINT{0, 0}};
        if (remove) {
            quitPosted_ = false;
        }
        return true;
    }
    return takePaint(message, filter) || takeTimer(message, filter, remove);
}

void MessageQueue::waitForMessage(const MessageFilter& filter) {
    waitUntil(filter, -1);
}

void MessageQueue::waitUntil(const MessageFilter& filter, std::int64_t deadline) {
    std::int64_t due = nextTimerDue(filter);
    if (due >= 0 && (deadline < 0 || due < deadline)) {
        deadline = due;
    }
    logLiveObjectsWhenDue();
    // The same for what the backend shows or writes while the program waits.
    noteProgramMayRun();
    backend().waitForEvent(deadline);
}

void MessageQueue::postQuit(int exitCode) {
    quitPosted_ = true;
    quitCode_ = exitCode;
}

void MessageQueue::forgetWindow(HWND hwnd) {
    auto isFor = [hwnd](const MSG& message) { return message.hwnd == hwnd; };
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), isFor), posted_.end());
    // Keyboard input belongs to no window until it is taken.
    input_.erase(std::remove_if(input_.begin(), input_.end(),
                                [hwnd](const QueuedInput& input) {
                                    return !input.followsFocus && input.message.hwnd == hwnd;
                                }),
                 input_.end());
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
        timers_.end());
}

UINT_PTR MessageQueue::setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
    if (hwnd != nullptr && windowTable().find(hwnd) == nullptr) {
        return 0;
    }
    auto existing = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (existing == timers_.end()) {
        if (!backend().grantTimer()) {
            return 0;
        }
        if (hwnd == nullptr) {
            id = nextThreadTimerId_++;  // a timer without a window gets an id of its own
        }
        existing = timers_.insert(timers_.end(), Timer{hwnd, id, callback, 0, 0, 0});
    }
    Timer& timer = *existing;
    timer.callback = callback;
    timer.period = static_cast<std::int64_t>(std::clamp(elapse, shortestTimerPeriod, longestTimerPeriod)) *
                   nanosecondsPerMillisecond;
    timer.origin = backend().nowNanoseconds();
    timer.due = timer.origin + timer.period;
    // Success is any nonzero value; a window's timer 0 reports 1.
    return hwnd == nullptr || id != 0 ? id : 1;
}

bool MessageQueue::killTimer(HWND hwnd, UINT_PTR id) {
    auto found = std::find_if(timers_.begin(), timers_.end(),
                              [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (found == timers_.end()) {
        return false;
    }
    timers_.erase(found);
    return true;
}

bool MessageQueue::isTimerCallback(HWND hwnd, UINT_PTR id, TIMERPROC callback) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.hwnd == hwnd && t.id == id && t.callback == callback && callback != nullptr;
    });
}

void MessageQueue::pumpBackendEvents() {
    BackendEvent event;
    while (backend().pollEvent(event)) {
        handleEvent(event);
    }
}

void MessageQueue::handleEvent(const BackendEvent& event) {
    Window* window = windowTable().findByNative(event.window);
    if (window == nullptr) {
        return;
    }
    switch (event.kind) {
        case BackendEvent::Kind::Resized:
        case BackendEvent::Kind::Restored:
            applyClientSize(window->handle, event.width, event.height, false);
            break;
        case BackendEvent::Kind::Minimized:
            applyClientSize(window->handle, 0, 0, true);
            break;
        case BackendEvent::Kind::CloseRequested:
            // The window's own procedure decides what closing means: DefWindowProcA destroys the window,
            // a dialog's procedure turns WM_CLOSE into its cancel command. A disabled window (the owner
            // of a modal dialog) cannot be closed, as on the platform.
            if (window->enabled) {
                post(MSG{window->handle, WM_CLOSE, 0, 0, messageTime(), POINT{0, 0}});
            }
            break;
        case BackendEvent::Kind::QuitRequested:
            // Unlike a close request this reaches the main window even while a modal dialog has disabled
            // it: its procedure destroys it, which destroys the dialog and ends the dialog's loop.
            post(MSG{window->handle, WM_CLOSE, 0, 0, messageTime(), POINT{0, 0}});
            break;
        case BackendEvent::Kind::Exposed:
            break;  // the backend presents the kept surface again; the program is not asked to paint
        default:
            queueInput(event);
            break;
    }
}

void MessageQueue::queueInput(const BackendEvent& event) {
    Window* top = windowTable().findByNative(event.window);
    Window* target = top;
    int x = event.x;
    int y = event.y;
    if ((event.kind == BackendEvent::Kind::MouseDown || event.kind == BackendEvent::Kind::MouseUp) &&
        event.button == 1) {
        leftButtonDown_ = event.kind == BackendEvent::Kind::MouseDown;  // WM_MOUSEMOVE reports it
    }
    bool isMouse = event.kind == BackendEvent::Kind::MouseDown || event.kind == BackendEvent::Kind::MouseUp ||
                   event.kind == BackendEvent::Kind::MouseMove;
    // The mouse goes to the window under it now, a scroll of the dialog's text to the dialog (which hands
    // it to its text); the rest goes to the focus window of the moment the program takes it
    // (takeInput), and until then names the top-level window it came to.
    const bool followsFocus = !isMouse && event.kind != BackendEvent::Kind::TextScrolled;
    if (isMouse) {
        target = windowAt(*top, x, y);
    }
    if (!followsFocus && !acceptsInput(*target)) {
        return;
    }

    MSG message{target->handle, 0, 0, 0, messageTime(), POINT{event.x, event.y}};
    constexpr DWORD previouslyDown = 1u << 30;
    constexpr DWORD released = 1u << 31;
    switch (event.kind) {
        case BackendEvent::Kind::KeyDown:
            message.message = WM_KEYDOWN;
            message.wParam = static_cast<WPARAM>(event.virtualKey);
            message.lParam = static_cast<LPARAM>(1u | (event.repeat ? previouslyDown : 0u));
            break;
        case BackendEvent::Kind::KeyUp:
            message.message = WM_KEYUP;
            message.wParam = static_cast<WPARAM>(event.virtualKey);
            message.lParam = static_cast<LPARAM>(1u | previouslyDown | released);
            break;
        case BackendEvent::Kind::Text: {
            // A window of the "A" functions takes a character as its UTF-8 bytes, one WM_CHAR each, as
            // under a multibyte code page; what is no character gives none.
            if (!gdi::text::isScalarValue(event.character)) {
                return;
            }
            std::string bytes;
            gdi::text::appendUtf8(bytes, event.character);
            message.message = WM_CHAR;
            message.lParam = 1;
            for (const char byte : bytes) {
                message.wParam = static_cast<unsigned char>(byte);
                input_.push_back(QueuedInput{message, event.modifiers, followsFocus});
            }
            return;
        }
        case BackendEvent::Kind::MouseDown:
        case BackendEvent::Kind::MouseUp:
            if (event.button != 1) {
                return;  // only the left button has messages in this layer
            }
            message.message = event.kind == BackendEvent::Kind::MouseDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            message.wParam = event.kind == BackendEvent::Kind::MouseDown ? 1 : 0;  // MK_LBUTTON
            message.lParam = MAKELPARAM(x, y);
            break;
        case BackendEvent::Kind::MouseMove:
            message.message = WM_MOUSEMOVE;
            message.wParam = leftButtonDown_ ? 1 : 0;  // MK_LBUTTON
            message.lParam = MAKELPARAM(x, y);
            break;
        case BackendEvent::Kind::MouseWheel:
            message.message = WM_MOUSEWHEEL;
            message.wParam =
                static_cast<WPARAM>(static_cast<DWORD>(static_cast<WORD>(event.wheelDelta)) << 16);
            message.lParam = MAKELPARAM(x, y);
            break;
        case BackendEvent::Kind::TextScrolled:
            // The thumb's position is a 16-bit line number, as on the platform.
            message.message = WM_VSCROLL;
            message.wParam = static_cast<WPARAM>(SB_THUMBPOSITION |
                                                 static_cast<DWORD>(std::clamp(event.line, 0, 0xFFFF)) << 16);
            break;
        default:
            return;
    }
    input_.push_back(QueuedInput{message, event.modifiers, followsFocus});
}

bool MessageQueue::takeQueued(std::deque<MSG>& queue, MSG& message, const MessageFilter& filter,
                              bool remove) {
    auto found = std::find_if(queue.begin(), queue.end(),
                              [&](const MSG& m) { return matches(filter, m.hwnd, m.message); });
    if (found == queue.end()) {
        return false;
    }
    message = *found;
    if (remove) {
        queue.erase(found);
    }
    return true;
}

bool MessageQueue::takeInput(MSG& message, const MessageFilter& filter, bool remove) {
    for (auto input = input_.begin(); input != input_.end();) {
        MSG candidate = input->message;
        if (input->followsFocus) {
            Window* target = keyboardTarget(candidate.hwnd);
            if (target == nullptr) {
                input = input_.erase(input);  // no window takes it now: it is lost, as on the platform
                continue;
            }
            candidate.hwnd = target->handle;
        }
        if (matches(filter, candidate.hwnd, candidate.message)) {
            message = candidate;
            if (remove) {
                keyModifiers_ = input->modifiers;
                input_.erase(input);
            }
            return true;
        }
        ++input;
    }
    return false;
}

bool MessageQueue::takePaint(MSG& message, const MessageFilter& filter) {
    for (Window* window : windowTable().windows()) {
        if (window->needsPaint() && isShown(*window) && matches(filter, window->handle, WM_PAINT)) {
            message = MSG{window->handle, WM_PAINT, 0, 0, messageTime(), POINT{0, 0}};
            return true;
        }
    }
    return false;
}

bool MessageQueue::takeTimer(MSG& message, const MessageFilter& filter, bool remove) {
    std::int64_t now = backend().nowNanoseconds();
    Timer* next = nullptr;
    for (Timer& timer : timers_) {
        if (timer.due <= now && matches(filter, timer.hwnd, WM_TIMER) &&
            (next == nullptr || timer.due < next->due)) {
            next = &timer;
        }
    }
    if (next == nullptr) {
        return false;
    }
    message = MSG{next->hwnd,
                  WM_TIMER,
                  next->id,
                  reinterpret_cast<LPARAM>(next->callback),
                  static_cast<DWORD>(now / nanosecondsPerMillisecond),
                  POINT{0, 0}};
    if (remove) {
        // Ticks missed while the program was busy merge into this one: the next falls on the first
        // multiple of the period after now, so a slow program never gets a burst.
        next->due = next->origin + next->period * ((now - next->origin) / next->period + 1);
    }
    return true;
}

std::int64_t MessageQueue::nextTimerDue(const MessageFilter& filter) const {
    std::int64_t due = std::numeric_limits<std::int64_t>::max();
    for (const Timer& timer : timers_) {
        if (matches(filter, timer.hwnd, WM_TIMER)) {
            due = std::min(due, timer.due);
        }
    }
    return due == std::numeric_limits<std::int64_t>::max() ? -1 : due;
}

}  // namespace modlab::user
