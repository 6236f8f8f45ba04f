// The scripted start of a page: key presses handed out at their virtual times, waits that move the
// virtual clock instead of waiting, and the hand-over to the page's own backend once the program has
// reached the script's end with every key handled, exactly when the capture tool takes its picture.
#include "scripted_start.h"

namespace modlab::web {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

}  // namespace

ScriptedStart::ScriptedStart(std::unique_ptr<Backend> live, Page page, const capture::Script& script)
    : live_(std::move(live)),
      page_(std::move(page)),
      endNanoseconds_(script.endMilliseconds * nanosecondsPerMillisecond) {
    for (const capture::TimedKey& key : script.keys) {
        const std::int64_t at = key.atMilliseconds * nanosecondsPerMillisecond;
        items_.push_back(Item{at, key.virtualKey, true});
        items_.push_back(Item{at, key.virtualKey, false});
    }
}

// A due item goes to the window that has the keyboard when it is handed out (a dialog opened by the key
// before gets the next one); with no window to take it, it is dropped.
bool ScriptedStart::pollEvent(BackendEvent& event) {
    if (!scripted_) {
        return live_->pollEvent(event);
    }
    while (next_ < items_.size() && items_[next_].atNanoseconds <= clock_.now()) {
        const Item item = items_[next_++];
        NativeWindow* window = page_.keyboardWindow();
        if (window == nullptr) {
            continue;
        }
        event = BackendEvent{};
        event.kind = item.down ? BackendEvent::Kind::KeyDown : BackendEvent::Kind::KeyUp;
        event.window = window;
        event.virtualKey = item.virtualKey;
        return true;
    }
    return false;
}

// The script is done when the clock has reached its end, every key is handed out, and nothing the
// program waits for falls due by the end: the state the capture tool takes its picture of.
bool ScriptedStart::scriptDone(std::int64_t deadlineNanoseconds) const {
    const bool somethingDue = deadlineNanoseconds >= 0 && deadlineNanoseconds <= endNanoseconds_;
    return clock_.now() / nanosecondsPerMillisecond >= endNanoseconds_ / nanosecondsPerMillisecond &&
           next_ == items_.size() && !somethingDue;
}

// Shows the scripted picture at once and carries the clock on from the script's end at the page's pace.
void ScriptedStart::goLive() {
    scripted_ = false;
    liveOffset_ = clock_.now() - live_->nowNanoseconds();
    page_.presentNow();
}

void ScriptedStart::waitForEvent(std::int64_t deadlineNanoseconds) {
    if (scripted_ && scriptDone(deadlineNanoseconds)) {
        goLive();
    }
    if (!scripted_) {
        live_->waitForEvent(deadlineNanoseconds < 0 ? -1 : deadlineNanoseconds - liveOffset_);
        return;
    }
    if (next_ < items_.size() && items_[next_].atNanoseconds <= clock_.now()) {
        return;
    }
    // The clock moves to the next key, the program's deadline or the script's end, whichever is first.
    std::int64_t until = endNanoseconds_;
    if (deadlineNanoseconds >= 0 && deadlineNanoseconds < until) {
        until = deadlineNanoseconds;
    }
    if (next_ < items_.size() && items_[next_].atNanoseconds < until) {
        until = items_[next_].atNanoseconds;
    }
    clock_.moveTo(until);
}

std::int64_t ScriptedStart::nowNanoseconds() {
    return scripted_ ? clock_.read() : live_->nowNanoseconds() + liveOffset_;
}

}  // namespace modlab::web
