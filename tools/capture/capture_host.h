// The backend a capture engine runs a program on: the headless backend with a main window of the asked
// client size, the script played on its clock, and pictures taken at given virtual times. A picture is
// taken when the program next waits at or after its time, with every key and tick up to that time handled
// (the script player's complete state); it shows the open dialog over the window where the desktop puts
// it. A program at rest (waiting with no timer and no input due) has every picture up to its next input
// taken at once, however far ahead. After the last picture (or when the receiver of the pictures has
// enough) the program is asked to end. It never writes files.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/scripted/forwarding_backend.h"
#include "backends/scripted/script_player.h"

namespace modlab::capture {

class CaptureHost final : public scripted::ForwardingBackend<headless::HeadlessBackend> {
  public:
    // Receives each picture with its number, in order; false when it wants no more (the rest are then
    // not taken, and the program is asked to end). `sameAsBefore`: the program has not run since the
    // picture before, so this one is that one again and need not be looked at.
    using PictureSink =
        std::function<bool(const gdi::Surface& picture, std::size_t index, bool sameAsBefore)>;

    CaptureHost(int clientWidth, int clientHeight, const scripted::Script& script,
                std::vector<std::int64_t> pictureMilliseconds, PictureSink sink);

    bool tookEveryPicture() const { return nextPicture_ == pictureTimes_.size() && !missedPictures_; }

    std::unique_ptr<NativeWindow> createWindow(const NativeWindowSpec& request) override;
    bool pollEvent(BackendEvent& event) override;
    void waitForEvent(std::int64_t deadlineNanoseconds) override;

  private:
    std::int64_t restEndsNanoseconds(std::int64_t deadlineNanoseconds) const;
    const gdi::Surface* composePicture();

    int clientWidth_, clientHeight_;
    scripted::ScriptPlayer player_;
    std::vector<std::int64_t> pictureTimes_;
    std::size_t nextPicture_ = 0;
    bool missedPictures_ = false;
    PictureSink sink_;
    bool endRequested_ = false;
    int dialogX_ = 0, dialogY_ = 0;  // the last dialog's place in its owner's client area
    gdi::Surface composed_;
};

}  // namespace modlab::capture
