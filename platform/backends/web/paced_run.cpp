// The program's run in a page: a link's script on the virtual clock, the hand-over to the page once the
// script is done (the script player's rule, by which the capture tool takes its picture too), then the
// same clock paced by the page's real time, with the keys the program takes kept for the page's link.
#include "paced_run.h"

#include <algorithm>
#include <utility>

#include "link_script.h"

namespace modlab::web {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

std::int64_t wholeMillisecondsUp(std::int64_t nanoseconds) {
    return (nanoseconds + nanosecondsPerMillisecond - 1) / nanosecondsPerMillisecond;
}

}  // namespace

PacedRun::PacedRun(std::unique_ptr<PageBackend> page, const scripted::Script& script)
    : ForwardingBackend(std::move(page)), player_(script) {
    for (const scripted::TimedKey& key : script.keys) {
        history_.add(TakenKey(key.atMilliseconds, key.virtualKey));
        lastKey_ = key.atMilliseconds * nanosecondsPerMillisecond;
    }
}

bool PacedRun::pollEvent(BackendEvent& event) {
    if (scripted_) {
        return player_.takeDueKey(clock_.now(), behind().keyboardWindow(), event);
    }
    stampInput();
    // Input waits for the clock to reach the time it arrived at.
    if (!stamp_ || *stamp_ > clock_.now()) {
        return false;
    }
    const bool taken = behind().pollEvent(event);
    if (taken) {
        note(event);
    }
    stamp_.reset();  // the next input has a time of its own
    return taken;
}

void PacedRun::waitForEvent(std::int64_t deadlineNanoseconds) {
    if (scripted_) {
        if (!player_.done(clock_.now(), deadlineNanoseconds)) {
            scriptedWait(deadlineNanoseconds);
            return;
        }
        goLive();
    }
    liveWait(deadlineNanoseconds);
    woke_ = clock_.now();
}

// The clock moves to the next key, the program's deadline or the script's end, whichever is first.
void PacedRun::scriptedWait(std::int64_t deadlineNanoseconds) {
    if (player_.keyDue(clock_.now())) {
        return;
    }
    const std::int64_t wake = player_.wakeTime(deadlineNanoseconds);
    const std::int64_t until =
        wake >= 0 ? std::min(wake, player_.endNanoseconds()) : player_.endNanoseconds();
    clock_.moveTo(until);
    if (until == deadlineNanoseconds) {
        settled_ = std::max(settled_, until);
    }
}

// Shows the scripted picture at once and ties the clock to the page's: the time the program took to
// start (loading, the first glyphs) is no lag.
void PacedRun::goLive() {
    scripted_ = false;
    offset_ = behind().nowNanoseconds() - clock_.now();
    lastYield_ = offset_ + clock_.now();
    frameAt_ = lastYield_;
    woke_ = clock_.now();
    behind().presentNow();
}

// Returns once the program has something to do: input whose time has come (the clock moves to it), or
// its deadline (the clock moves to exactly that), when the frame being worked for has reached it; else
// the page sleeps until a frame by which one of them is due. A link asked for meanwhile is answered
// without waking the program.
void PacedRun::liveWait(std::int64_t deadlineNanoseconds) {
    finishKey(deadlineNanoseconds);
    if (behind().takePictureChanged() || std::exchange(tookKey_, false)) {
        quietSince_ = clock_.now();
        quietPeriod_ = 0;
    }
    deadline_ = deadlineNanoseconds;
    if (deadlineNanoseconds >= 0) {
        idleSince_.reset();
    } else if (!idleSince_) {
        idleSince_ = clock_.now();
    }
    for (;;) {
        if (behind().takeLinkRequest()) {
            // The screen shows the program's latest picture, the one the link shows.
            behind().presentNow();
            behind().showLink(link());
        }
        stampInput();
        if (stamp_) {
            // Input that arrived after the deadline comes after it, as under the capture tool.
            if (deadlineNanoseconds >= 0 && deadlineNanoseconds < *stamp_) {
                reachDeadline(deadlineNanoseconds);
            } else {
                clock_.moveTo(*stamp_);
            }
            return;
        }
        const bool hidden = behind().takeHidden();
        if (deadlineNanoseconds >= 0) {
            // The frame's time on the program's clock: the work due by then is done before it is drawn.
            const std::int64_t lag = frameAt_ - offset_ - deadlineNanoseconds;
            if (lag > longestLagNanoseconds || (lag > 0 && hidden)) {
                offset_ += lag;
                keptPace_ = false;
            }
            if (frameAt_ - offset_ >= deadlineNanoseconds) {
                if (behind().nowNanoseconds() - lastYield_ <= longestWithoutYieldNanoseconds) {
                    reachDeadline(deadlineNanoseconds);
                    return;
                }
                behind().yieldToPage();
                lastYield_ = behind().nowNanoseconds();
                continue;
            }
        }
        behind().waitForEvent(deadlineNanoseconds >= 0 ? deadlineNanoseconds + offset_ : -1);
        frameAt_ = behind().nowNanoseconds();
        lastYield_ = frameAt_;
    }
}

void PacedRun::reachDeadline(std::int64_t deadlineNanoseconds) {
    clock_.moveTo(deadlineNanoseconds);
    behind().deadlineReached();
    settled_ = std::max(settled_, deadlineNanoseconds);
    if (lastTick_ >= quietSince_) {
        const std::int64_t period = deadlineNanoseconds - lastTick_;
        quietPeriod_ = quietPeriod_ == 0 || quietPeriod_ == period ? period : -1;
    }
    lastTick_ = deadlineNanoseconds;
}

// Input reaches the program at the whole millisecond it arrived (the script's unit), however late the
// page woke for it, and never before the program's last wait ended: input that came while the program
// worked since then is taken with the input that ended the wait, or at once after its deadline.
void PacedRun::stampInput() {
    if (stamp_) {
        return;
    }
    const std::optional<std::int64_t> arrival = behind().nextInputArrival();
    if (!arrival) {
        return;
    }
    const std::int64_t at = std::max(wholeMillisecondsUp(*arrival - offset_), wholeMillisecondsUp(woke_));
    stamp_ = at * nanosecondsPerMillisecond;
}

// The keys a script can press go into the history; clicks cannot, and the link says so.
void PacedRun::note(const BackendEvent& event) {
    if (event.kind == BackendEvent::Kind::KeyDown && scripted::keyName(event.virtualKey) != nullptr) {
        // A key before it in the same batch: what it did to the deadlines is not known.
        if (takenKey_) {
            takenKey_->periodNanoseconds = 0;
            finishKey(-1);
        }
        TakenKey key(*stamp_ / nanosecondsPerMillisecond, event.virtualKey);
        if (idleSince_) {
            key.idleSinceMilliseconds = wholeMillisecondsUp(*idleSince_);
        } else if (quietPeriod_ > 0 && deadline_ >= 0) {
            key.quietSinceNanoseconds = quietSince_;
            key.afterNanoseconds = settled_;
            key.beforeNanoseconds = deadline_;
            key.periodNanoseconds = quietPeriod_;
        }
        takenKey_ = key;
        lastKey_ = *stamp_;
        idleSince_.reset();
        tookKey_ = true;
    } else if (event.kind == BackendEvent::Kind::MouseDown || event.kind == BackendEvent::Kind::MouseUp) {
        clicked_ = true;
    }
}

// A key may move among the ticks only when it moved none of the program's deadlines.
void PacedRun::finishKey(std::int64_t deadlineNanoseconds) {
    if (!takenKey_) {
        return;
    }
    if (deadlineNanoseconds != takenKey_->beforeNanoseconds) {
        takenKey_->periodNanoseconds = 0;
    }
    history_.add(*takenKey_);
    takenKey_.reset();
}

// The script ends where the capture tool's picture is the one on screen: after the last key and the last
// deadline the program reached, before the deadline it waits for, and as near the page's real time as
// that allows; the ticks of a quiet timer since the last key left out, whole periods at a time.
PageLink PacedRun::link() {
    PageLink link;
    const std::int64_t earliest =
        std::max(lastKey_ / nanosecondsPerMillisecond, wholeMillisecondsUp(settled_));
    std::int64_t end = earliest;
    if (deadline_ >= 0) {
        const std::int64_t latest = (deadline_ - 1) / nanosecondsPerMillisecond;
        end = std::clamp(realNow() / nanosecondsPerMillisecond, std::min(earliest, latest), latest);
        // No whole millisecond lies between the two: the script's end cannot be placed exactly.
        link.keptPace = earliest <= latest;
        if (quietPeriod_ > 0 && quietPeriod_ % nanosecondsPerMillisecond == 0) {
            const std::int64_t since = std::max(quietSince_, lastKey_);
            end -= std::max<std::int64_t>(end * nanosecondsPerMillisecond - since, 0) / quietPeriod_ *
                   (quietPeriod_ / nanosecondsPerMillisecond);
        }
    }
    link.script = history_.script(end);
    link.keptPace = link.keptPace && keptPace_;
    link.clicked = clicked_;
    link.fits = !history_.beyondLinks() &&
                link.script.size() <= static_cast<std::size_t>(longestLinkScript) &&
                history_.scriptTime(end) <= longestLinkProgramMilliseconds;
    return link;
}

}  // namespace modlab::web
