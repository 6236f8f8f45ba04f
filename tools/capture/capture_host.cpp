// The capture host: forwards to the headless backend, fixes the main window's client size, stops the
// virtual clock at each picture time and composes the picture from the window layer's surfaces.
#include "capture_host.h"

#include <algorithm>
#include <limits>

#include "user/user.h"

namespace modlab::capture {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

headless::Options noFrame() {
    headless::Options options;
    options.frameLeft = options.frameTop = options.frameRight = options.frameBottom = 0;
    return options;
}

}  // namespace

CaptureHost::CaptureHost(int clientWidth, int clientHeight, const std::vector<TimedKey>& keys,
                         std::vector<std::int64_t> pictureMilliseconds, PictureSink sink)
    : headless_(noFrame()),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      pictureTimes_(std::move(pictureMilliseconds)),
      sink_(std::move(sink)) {
    for (const TimedKey& key : keys) {
        headless_.pressKey(key.atMilliseconds, key.virtualKey);
        keyTimes_.push_back(key.atMilliseconds);
    }
}

std::unique_ptr<NativeWindow> CaptureHost::createWindow(const NativeWindowSpec& request) {
    NativeWindowSpec placed = request;
    if (request.isDialog) {
        dialogX_ = request.x;
        dialogY_ = request.y;
    } else {
        // Whatever outer size the program asks for, its client area is the size of the picture, as a
        // window manager with exactly that frame would give it.
        placed.width = clientWidth_;
        placed.height = clientHeight_;
    }
    return headless_.createWindow(placed);
}

bool CaptureHost::pollEvent(BackendEvent& event) {
    if (!headless_.pollEvent(event)) {
        return false;
    }
    // Each press comes as a key-down and a key-up; the key-up says the whole press has been handed out.
    if (event.kind == BackendEvent::Kind::KeyUp) {
        ++keysHandedOut_;
    }
    return true;
}

// The state at a picture's time is complete when the clock has reached it, every key pressed up to then
// has been handed out (and, as the program waits, handled), and nothing else falls due by then.
bool CaptureHost::readyForPicture(std::int64_t deadlineNanoseconds) const {
    const std::int64_t at = pictureTimes_[nextPicture_];
    const auto keysDue = static_cast<std::size_t>(std::upper_bound(keyTimes_.begin(), keyTimes_.end(), at) -
                                                  keyTimes_.begin());
    const bool somethingDue =
        deadlineNanoseconds >= 0 && deadlineNanoseconds <= at * nanosecondsPerMillisecond;
    return headless_.nowMilliseconds() >= at && keysHandedOut_ >= keysDue && !somethingDue;
}

// Until when the program can change nothing: waiting with no timer or deadline of its own, only the
// backend's next event can wake it. 0 while it is not at rest.
std::int64_t CaptureHost::restEndsNanoseconds(std::int64_t deadlineNanoseconds) const {
    if (deadlineNanoseconds >= 0) {
        return 0;
    }
    const std::int64_t next = headless_.nextEventNanoseconds();
    return next < 0 ? std::numeric_limits<std::int64_t>::max() : next;
}

void CaptureHost::waitForEvent(std::int64_t deadlineNanoseconds) {
    // The program does not run during this call, so every picture taken in it is the first one again;
    // at rest, so is every picture due before the rest ends, which are all taken now instead of one
    // wait each.
    const std::int64_t restEnds = restEndsNanoseconds(deadlineNanoseconds);
    const gdi::Surface* picture = nullptr;
    while (nextPicture_ < pictureTimes_.size() &&
           (pictureTimes_[nextPicture_] * nanosecondsPerMillisecond < restEnds ||
            readyForPicture(deadlineNanoseconds))) {
        const bool sameAsBefore = picture != nullptr;
        if (!sameAsBefore) {
            picture = composePicture();
        }
        if (picture == nullptr) {
            // The window is gone: there is nothing left to take, and the engine reports it.
            missedPictures_ = true;
            nextPicture_ = pictureTimes_.size();
            break;
        }
        if (!sink_(*picture, nextPicture_++, sameAsBefore)) {
            nextPicture_ = pictureTimes_.size();
        }
    }
    if (nextPicture_ < pictureTimes_.size()) {
        // Stop the clock at the next picture's time, so that the program is seen exactly then.
        const std::int64_t at = pictureTimes_[nextPicture_] * nanosecondsPerMillisecond;
        if (deadlineNanoseconds < 0 || deadlineNanoseconds > at) {
            deadlineNanoseconds = at;
        }
    } else if (!endRequested_) {
        endRequested_ = true;
        headless_.requestQuit(headless_.nowMilliseconds());
    }
    headless_.waitForEvent(deadlineNanoseconds);
}

// The main window's pixels and texts, with the open dialog's client area over them at its place; nullptr
// when the main window is gone.
const gdi::Surface* CaptureHost::composePicture() {
    const gdi::Surface* window = user::windowSurface(user::mainWindow());
    if (window == nullptr) {
        return nullptr;
    }
    const gdi::Surface* dialog = user::windowSurface(user::activeDialog());
    if (dialog == nullptr) {
        return window;
    }
    composed_ = *window;
    gdi::copyOnto(*dialog, composed_, dialogX_, dialogY_);
    return &composed_;
}

}  // namespace modlab::capture
