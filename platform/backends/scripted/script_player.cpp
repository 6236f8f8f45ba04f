// The player's rules: a press is due from its time on, its two halves go out one per call so that the
// program handles the key-down before the key-up is addressed, and a state is complete only once no key
// and no deadline of the program up to its time is left.
#include "backends/scripted/script_player.h"

#include <algorithm>

namespace modlab::scripted {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

}  // namespace

ScriptPlayer::ScriptPlayer(const Script& script)
    : keys_(script.keys), endMilliseconds_(script.endMilliseconds) {}

std::int64_t ScriptPlayer::nextKeyNanoseconds() const {
    const std::size_t next = halvesHandedOut_ / 2;
    return next < keys_.size() ? keys_[next].atMilliseconds * nanosecondsPerMillisecond : -1;
}

bool ScriptPlayer::keyDue(std::int64_t nowNanoseconds) const {
    const std::int64_t next = nextKeyNanoseconds();
    return next >= 0 && next <= nowNanoseconds;
}

bool ScriptPlayer::takeDueKey(std::int64_t nowNanoseconds, NativeWindow* keyboard, BackendEvent& event) {
    while (keyDue(nowNanoseconds)) {
        const TimedKey& key = keys_[halvesHandedOut_ / 2];
        const bool down = halvesHandedOut_++ % 2 == 0;
        if (keyboard == nullptr) {
            continue;
        }
        event = BackendEvent{};
        event.kind = down ? BackendEvent::Kind::KeyDown : BackendEvent::Kind::KeyUp;
        event.window = keyboard;
        event.virtualKey = key.virtualKey;
        return true;
    }
    return false;
}

std::int64_t ScriptPlayer::wakeTime(std::int64_t deadlineNanoseconds) const {
    const std::int64_t next = nextKeyNanoseconds();
    if (next < 0 || (deadlineNanoseconds >= 0 && deadlineNanoseconds <= next)) {
        return deadlineNanoseconds;
    }
    return next;
}

bool ScriptPlayer::completeAt(std::int64_t atMilliseconds, std::int64_t nowNanoseconds,
                              std::int64_t deadlineNanoseconds) const {
    const auto pressedBy = static_cast<std::size_t>(
        std::upper_bound(keys_.begin(), keys_.end(), atMilliseconds,
                         [](std::int64_t at, const TimedKey& key) { return at < key.atMilliseconds; }) -
        keys_.begin());
    const bool somethingDue =
        deadlineNanoseconds >= 0 && deadlineNanoseconds <= atMilliseconds * nanosecondsPerMillisecond;
    return nowNanoseconds / nanosecondsPerMillisecond >= atMilliseconds &&
           halvesHandedOut_ >= 2 * pressedBy && !somethingDue;
}

std::int64_t ScriptPlayer::endNanoseconds() const {
    return endMilliseconds_ * nanosecondsPerMillisecond;
}

}  // namespace modlab::scripted
