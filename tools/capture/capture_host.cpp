// The capture host: forwards to the headless backend, fixes the main window's client size, plays the
// script on the headless clock, stops it at each picture time and composes the picture from the window
// layer's surfaces.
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

CaptureHost::CaptureHost(int clientWidth, int clientHeight, const scripted::Script& script,
                         std::vector<std::int64_t> pictureMilliseconds, PictureSink sink)
    : ForwardingBackend(std::make_unique<headless::HeadlessBackend>(noFrame())),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      player_(script),
      pictureTimes_(std::move(pictureMilliseconds)),
      sink_(std::move(sink)) {}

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
    return behind().createWindow(placed);
}

// What the headless backend has first (the request to end), then the script's keys as they fall due.
bool CaptureHost::pollEvent(BackendEvent& event) {
    headless::HeadlessBackend& headless = behind();
    return headless.pollEvent(event) ||
           player_.takeDueKey(headless.clockNanoseconds(), headless.keyboardWindow(), event);
}

// Until when the program can change nothing: waiting with no timer or deadline of its own, only the
// backend's next event or the script's next key can wake it. 0 while it is not at rest.
std::int64_t CaptureHost::restEndsNanoseconds(std::int64_t deadlineNanoseconds) const {
    const headless::HeadlessBackend& headless = behind();
    if (deadlineNanoseconds >= 0 || player_.keyDue(headless.clockNanoseconds())) {
        return 0;
    }
    std::int64_t ends = std::numeric_limits<std::int64_t>::max();
    // The headless backend's next event (0: one is waiting already) and the script's next key.
    for (const std::int64_t next : {headless.nextEventNanoseconds(), player_.wakeTime(-1)}) {
        if (next >= 0) {
            ends = std::min(ends, next);
        }
    }
    return ends;
}

void CaptureHost::waitForEvent(std::int64_t deadlineNanoseconds) {
    headless::HeadlessBackend& headless = behind();
    // The program does not run during this call, so every picture taken in it is the first one again;
    // at rest, so is every picture due before the rest ends, which are all taken now instead of one
    // wait each.
    const std::int64_t restEnds = restEndsNanoseconds(deadlineNanoseconds);
    const gdi::Surface* picture = nullptr;
    while (
        nextPicture_ < pictureTimes_.size() &&
        (pictureTimes_[nextPicture_] * nanosecondsPerMillisecond < restEnds ||
         player_.completeAt(pictureTimes_[nextPicture_], headless.clockNanoseconds(), deadlineNanoseconds))) {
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
        headless.requestQuit(headless.nowMilliseconds());
    }
    // A key due already ends the wait at once.
    headless.waitForEvent(player_.wakeTime(deadlineNanoseconds));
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
