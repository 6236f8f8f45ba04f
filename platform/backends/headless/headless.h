// The headless backend: the whole window and message model with no display. A virtual clock that moves
// only when the program waits (and by one microsecond per clock read, so that polling code moves on),
// scripted input at virtual times, actions at virtual times for checks, pixel read-back, PNG output,
// and fault injection. Tests and image export use it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/virtual_clock.h"
#include "gdi/surface.h"
#include "user/backend.h"

namespace modlab::headless {

struct Options {
    int fullScreenClientWidth = 1280;  // GetSystemMetrics(SM_CXFULLSCREEN)
    // The frame taken off a framed window's outer size.
    int frameLeft = nominalFrame.left, frameTop = nominalFrame.top, frameRight = nominalFrame.right,
        frameBottom = nominalFrame.bottom;
    int refusedTimers = 0;              // SetTimer fails this many times before it succeeds
    bool hasPerformanceCounter = true;  // QueryPerformanceFrequency fails when false
    std::int64_t performanceFrequency = VirtualClock::defaultPerformanceFrequency;
};

struct ShownMessageBox {
    std::string text;
    std::string caption;
    unsigned type = 0;
    int answer = 0;
};

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(Options options = {});
    ~HeadlessBackend() override;

    // ---- The script. Times are virtual milliseconds since the backend was made. Input goes to the
    // window that has the keyboard (the main window, or the open dialog); the others to the main window.
    void pressKey(std::int64_t atMilliseconds, int virtualKey, unsigned modifiers = 0);  // down, then up
    void keyDown(std::int64_t atMilliseconds, int virtualKey, bool repeat = false, unsigned modifiers = 0);
    void keyUp(std::int64_t atMilliseconds, int virtualKey, unsigned modifiers = 0);
    void resize(std::int64_t atMilliseconds, int clientWidth, int clientHeight);
    void minimize(std::int64_t atMilliseconds);
    void restore(std::int64_t atMilliseconds);
    void requestClose(std::int64_t atMilliseconds);
    // An interrupt from the terminal or the session ending: closes the main window, dialog or not.
    void requestQuit(std::int64_t atMilliseconds);
    void expose(std::int64_t atMilliseconds);
    void mouse(std::int64_t atMilliseconds, BackendEvent event);  // MouseDown/Up/Move/Wheel, window set here
    // The host showed `line` of the open dialog's text first in a copy of its own (TextScrolled).
    void scrollText(std::int64_t atMilliseconds, int line);
    // The machine is suspended at the time and resumed `milliseconds` later: the clock leaps forward at
    // once, so timers due meanwhile fire once (merged) instead of once per period. Script what follows
    // at times after the leap.
    void jumpClock(std::int64_t atMilliseconds, std::int64_t milliseconds);
    // Runs `action` when the virtual clock reaches the time, between messages, from within the wait.
    void at(std::int64_t atMilliseconds, std::function<void()> action);
    // Answers for the next message boxes, in order; IDCANCEL once they run out.
    void answerMessageBoxes(std::vector<int> answers);
    // When the script has run out and the program waits with no deadline, the backend asks every window
    // to close (so WinMain returns) unless this is set to false.
    void closeWhenScriptEnds(bool close);

    // ---- What happened.
    std::int64_t nowMilliseconds() const;
    // The clock's time in nanoseconds, without the microsecond that a read through the interface costs.
    std::int64_t clockNanoseconds() const;
    // The window input goes to: the newest enabled dialog, else the main window; nullptr with neither.
    NativeWindow* keyboardWindow() const;
    // When the next input or action can reach the program, in virtual nanoseconds: 0 when one is waiting
    // to be taken or due already, -1 when none is scripted. Until then a program that waits with no
    // deadline of its own stays as it is.
    std::int64_t nextEventNanoseconds() const;
    const std::vector<ShownMessageBox>& shownMessageBoxes() const;
    int windowsCreated() const;
    // The surface last handed to surfaceChanged for the main window (nullptr before the first).
    const gdi::Surface* presentedSurface() const;
    // The controls the newest open dialog last told its window (showControls); none without one.
    std::vector<DialogControl> dialogControls() const;

    // ---- Backend.
    std::unique_ptr<NativeWindow> createWindow(const NativeWindowSpec& request) override;
    bool pollEvent(BackendEvent& event) override;
    void waitForEvent(std::int64_t deadlineNanoseconds) override;
    std::int64_t nowNanoseconds() override;
    std::int64_t performanceFrequency() override;
    std::int64_t performanceCount() override;
    bool grantTimer() override;
    int fullScreenClientWidth() override;
    int messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                   unsigned type) override;
    void setClipboardText(const std::string& text) override;
    const std::string& clipboardText() const;

  private:
    struct State;
    class Window;
    std::unique_ptr<State> state_;
};

// Makes a headless backend, installs it as the backend in use and returns it.
HeadlessBackend& installHeadlessBackend(Options options = {});

// Writes the surface as an 8-bit RGB PNG; false (and nothing half-written left behind) on failure,
// with errno saying why.
bool writePng(const gdi::Surface& surface, const std::string& path);

}  // namespace modlab::headless
