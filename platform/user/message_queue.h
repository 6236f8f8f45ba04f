// The thread's message queue: posted messages, input turned into messages, the quit request, paints and
// timer ticks, taken in that order. It turns backend events into messages and waits through the backend,
// never on its own (so the layer stays free of threads and blocking calls).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "user/backend.h"
#include "win32.h"

namespace modlab::user {

struct MessageFilter {
    HWND hwnd = nullptr;  // NULL: every window; otherwise the window and its descendants
    UINT first = 0;       // 0 and 0: every message
    UINT last = 0;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    TIMERPROC callback = nullptr;
    std::int64_t period = 0;  // nanoseconds
    std::int64_t origin = 0;  // when it was set; ticks fall on origin + k * period
    std::int64_t due = 0;     // the next tick
};

class MessageQueue {
  public:
    // Takes (remove) or looks at the next message that matches; false when none is available now.
    bool take(MSG& message, const MessageFilter& filter, bool remove);
    // Blocks in the backend until an event may have arrived or the next matching timer is due.
    void waitForMessage(const MessageFilter& filter);
    // As waitForMessage, but gives up at `deadline` (nanoseconds on the backend clock, negative: never).
    void waitUntil(const MessageFilter& filter, std::int64_t deadline);

    void post(const MSG& message) { posted_.push_back(message); }
    void postQuit(int exitCode);
    // The Shift, Control and Alt state (KeyModifier bits) that came with the input message taken last,
    // as the platform's GetKeyState reports it; the dialog keys (Shift+Tab, Ctrl+C, ...) read it.
    unsigned keyModifiers() const { return keyModifiers_; }
    void forgetWindow(HWND hwnd);  // drops its queued messages and timers

    // Returns 0 when the backend refuses a new timer.
    UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback);
    bool killTimer(HWND hwnd, UINT_PTR id);
    bool isTimerCallback(HWND hwnd, UINT_PTR id, TIMERPROC callback) const;

  private:
    void pumpBackendEvents();
    void handleEvent(const BackendEvent& event);
    void queueInput(const BackendEvent& event);
    bool takeQueued(std::deque<MSG>& queue, MSG& message, const MessageFilter& filter, bool remove);
    bool takePaint(MSG& message, const MessageFilter& filter);
    bool takeTimer(MSG& message, const MessageFilter& filter, bool remove);
    std::int64_t nextTimerDue(const MessageFilter& filter) const;

    std::deque<MSG> posted_;
    struct QueuedInput {
        MSG message;         // hwnd: the target, or while followsFocus the top-level window it came to
        unsigned modifiers;  // KeyModifier bits of the event
        bool followsFocus;   // keys, characters and the wheel: the target is decided when it is taken
    };
    bool takeInput(MSG& message, const MessageFilter& filter, bool remove);
    std::deque<QueuedInput> input_;
    unsigned keyModifiers_ = 0;
    bool leftButtonDown_ = false;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    std::vector<Timer> timers_;
    UINT_PTR nextThreadTimerId_ = 0x7F00;
};

MessageQueue& messageQueue();

// The message time stamp: milliseconds on the backend clock.
DWORD messageTime();

}  // namespace modlab::user
