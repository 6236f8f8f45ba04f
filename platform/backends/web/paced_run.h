// The program's clock in a page, and the keys it has taken. The program runs on a virtual clock by the
// rules of virtual_clock.h: a read costs a microsecond, and a wait ends exactly at its deadline or at the
// time of the input that ends it. A link's script plays first, as fast as the program runs, so that the
// page's first picture is the one modulation-lab-capture writes for that script. Then the clock keeps the
// page's real pace: a wait lasts until the real time of its deadline, and the page's input reaches the
// program at the whole millisecond it arrived. The page wakes the program only at animation frames: it
// then reaches every deadline due by the frame and takes the input that arrived meanwhile, each at its
// own time on the program's clock, in the order the times give, and the picture is drawn once, after
// them. The program so sees what it would see under the capture tool given the same keys at the same
// times, and those keys and times are the script of a link to what is on screen ("Link to this
// picture"). A page that falls far behind (a hidden tab, a slow machine)
// does not catch up in a burst: its clock jumps to the real time, and from then on the run no longer
// kept the programs' pace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/scripted/forwarding_backend.h"
#include "backends/scripted/script.h"
#include "backends/scripted/script_player.h"
#include "backends/virtual_clock.h"
#include "key_history.h"
#include "user/backend.h"

namespace modlab::web {

// A link to what is on screen, as the page offers it.
struct PageLink {
    std::string script;    // empty: the program's first screen
    bool keptPace = true;  // the run kept the programs' pace, so the link shows the same pixels
    bool clicked = false;  // the program took clicks, which no script holds
    bool fits = true;      // within what a link may ask for: its length and program time (link_script.h)
};

// What the run needs of the page's backend beyond the interface.
class PageBackend : public Backend {
  public:
    // The window the keyboard belongs to: where a scripted key goes.
    virtual NativeWindow* keyboardWindow() const = 0;
    // Every window's changed picture to the page at once.
    virtual void presentNow() = 0;
    // One turn of the page's event loop, for a program that catches up without waiting: the page
    // draws what changed and takes input meanwhile.
    virtual void yieldToPage() = 0;
    // The program's clock has reached a deadline (counted for the benchmark).
    virtual void deadlineReached() = 0;
    // The program has drawn since the last call.
    virtual bool takePictureChanged() = 0;
    // When the next input for the program arrived, on the page's clock; none: the page has none.
    virtual std::optional<std::int64_t> nextInputArrival() = 0;
    // The page is hidden (a background tab) or has been since the last call.
    virtual bool takeHidden() = 0;
    // The visitor has asked for a link since the last call.
    virtual bool takeLinkRequest() = 0;
    virtual void showLink(const PageLink& link) = 0;
};

class PacedRun final : public scripted::ForwardingBackend<PageBackend> {
  public:
    // The most a page may fall behind its clock before the clock jumps instead of catching up: a page
    // that was busy for a moment (the first glyphs of a dialog) catches up, so that its link still
    // holds; a page that was hidden never does.
    static constexpr std::int64_t longestLagNanoseconds = 1'000'000'000;
    // A program catching up still lets the page draw and take input this often: half a frame.
    static constexpr std::int64_t longestWithoutYieldNanoseconds = 8'000'000;

    PacedRun(std::unique_ptr<PageBackend> page, const scripted::Script& script);

    bool pollEvent(BackendEvent& event) override;
    void waitForEvent(std::int64_t deadlineNanoseconds) override;
    std::int64_t nowNanoseconds() override { return clock_.read(); }
    std::int64_t performanceFrequency() override { return VirtualClock::defaultPerformanceFrequency; }
    std::int64_t performanceCount() override {
        return VirtualClock::performanceCountAt(nowNanoseconds(), performanceFrequency());
    }

    // The link to what the program shows now.
    PageLink link();

  private:
    void scriptedWait(std::int64_t deadlineNanoseconds);
    void goLive();
    void liveWait(std::int64_t deadlineNanoseconds);
    void reachDeadline(std::int64_t deadlineNanoseconds);
    void stampInput();
    void note(const BackendEvent& event);
    void finishKey(std::int64_t deadlineNanoseconds);
    // The page's real time on the program's clock.
    std::int64_t realNow() { return behind().nowNanoseconds() - offset_; }

    VirtualClock clock_;
    scripted::ScriptPlayer player_;  // the link's script
    bool scripted_ = true;
    // Live.
    std::int64_t offset_ = 0;                // the page's clock less the program's
    std::int64_t lastYield_ = 0;             // when the page last had a turn, on its clock
    std::int64_t frameAt_ = 0;               // when the frame being worked for began, on the page's clock
    std::optional<std::int64_t> stamp_;      // when the input waiting reaches the program
    std::int64_t woke_ = 0;                  // the program's clock when its last wait ended
    std::optional<std::int64_t> idleSince_;  // waiting with nothing scheduled since then
    std::int64_t deadline_ = -1;             // of the wait the program is in
    std::int64_t settled_ = 0;               // the last deadline the clock reached
    std::int64_t lastKey_ = 0;               // when the last key in the history was taken
    // Since when the program has drawn nothing and taken no key, and the ticks it reached meanwhile:
    // the last one, and their period (0: none yet, -1: not regular).
    std::int64_t quietSince_ = 0;
    std::int64_t lastTick_ = -1;
    std::int64_t quietPeriod_ = 0;
    bool tookKey_ = false;
    std::optional<TakenKey> takenKey_;  // until the program's next wait shows whether it moved a deadline
    KeyHistory history_;
    bool keptPace_ = true;
    bool clicked_ = false;
};

}  // namespace modlab::web
