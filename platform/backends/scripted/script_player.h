// Plays a script's key presses to a program on a virtual clock: each press, a key-down and then a key-up
// at the same time, is handed out once the clock has reached it, and the player says when the program's
// state at a time is complete, the state that a capture's picture and a page's first picture show. It
// owns no clock and no window: the backend that plays the script gives the time and the window that has
// the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/scripted/script.h"
#include "user/backend.h"

namespace modlab::scripted {

class ScriptPlayer {
  public:
    explicit ScriptPlayer(const Script& script);

    // A key of the script is due at `nowNanoseconds` and not yet handed out.
    bool keyDue(std::int64_t nowNanoseconds) const;
    // Hands out the next half of a press due at `nowNanoseconds` to `keyboard`, the window that has the
    // keyboard now (a dialog opened by the key before gets the next one); with no such window the halves
    // due are dropped. False when nothing is handed out.
    bool takeDueKey(std::int64_t nowNanoseconds, NativeWindow* keyboard, BackendEvent& event);
    // Where a wait for `deadlineNanoseconds` (negative: none) must end for the next key to come on time:
    // the earlier of the deadline and that key's time; negative when there is neither.
    std::int64_t wakeTime(std::int64_t deadlineNanoseconds) const;

    // The program's state at `atMilliseconds` is complete: the clock (at `nowNanoseconds`) has reached
    // it, every key pressed by then has been handed out (and, as the program now waits, handled), and
    // nothing the program waits for (`deadlineNanoseconds`, negative: nothing) falls due by then.
    bool completeAt(std::int64_t atMilliseconds, std::int64_t nowNanoseconds,
                    std::int64_t deadlineNanoseconds) const;
    // The same at the script's end: the script is done.
    bool done(std::int64_t nowNanoseconds, std::int64_t deadlineNanoseconds) const {
        return completeAt(endMilliseconds_, nowNanoseconds, deadlineNanoseconds);
    }
    std::int64_t endNanoseconds() const;

  private:
    std::int64_t nextKeyNanoseconds() const;

    std::vector<TimedKey> keys_;  // in time order
    std::int64_t endMilliseconds_ = 0;
    std::size_t halvesHandedOut_ = 0;  // two per press: its key-down and its key-up
};

}  // namespace modlab::scripted
