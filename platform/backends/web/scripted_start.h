// A page opened from a link that carries a script (program.html#script=...). The program first plays the
// script on a virtual clock by the capture tool's rules, so the page's first picture is the one
// modulation-lab-capture writes for the same script; then it goes on live: the clock carries on from
// the script's end at the real pace and the page's input reaches the program. It wraps the page's
// backend and forwards all else to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/virtual_clock.h"
#include "capture/script.h"
#include "user/backend.h"

namespace modlab::web {

class ScriptedStart final : public Backend {
  public:
    // What the start needs of the page's backend beyond the interface: the window the keyboard belongs
    // to, and a way to show every window's picture at once (the page would otherwise wait for the next
    // animation frame, and a sweep would have moved on by then).
    struct Page {
        std::function<NativeWindow*()> keyboardWindow;
        std::function<void()> presentNow;
    };

    ScriptedStart(std::unique_ptr<Backend> live, Page page, const capture::Script& script);

    std::unique_ptr<NativeWindow> createWindow(const NativeWindowSpec& request) override {
        return live_->createWindow(request);
    }
    bool pollEvent(BackendEvent& event) override;
    void waitForEvent(std::int64_t deadlineNanoseconds) override;
    std::int64_t nowNanoseconds() override;
    // The counter keeps the virtual clock's frequency after the start: the program read it once.
    std::int64_t performanceFrequency() override { return VirtualClock::defaultPerformanceFrequency; }
    std::int64_t performanceCount() override {
        return VirtualClock::performanceCountAt(nowNanoseconds(), performanceFrequency());
    }
    bool grantTimer() override { return live_->grantTimer(); }
    int fullScreenClientWidth() override { return live_->fullScreenClientWidth(); }
    int messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                   unsigned type) override {
        return live_->messageBox(owner, text, caption, type);
    }
    void setClipboardText(const std::string& text) override { live_->setClipboardText(text); }

  private:
    // One half of a key press: each press is a key-down and then a key-up at the same time.
    struct Item {
        std::int64_t atNanoseconds = 0;
        int virtualKey = 0;
        bool down = true;
    };

    bool scriptDone(std::int64_t deadlineNanoseconds) const;
    void goLive();

    std::unique_ptr<Backend> live_;
    Page page_;
    std::vector<Item> items_;  // in time order
    std::size_t next_ = 0;     // the first item not yet handed out
    std::int64_t endNanoseconds_ = 0;
    bool scripted_ = true;
    VirtualClock clock_;
    std::int64_t liveOffset_ = 0;  // added to the page's clock once live
};

}  // namespace modlab::web
