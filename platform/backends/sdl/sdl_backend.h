// The desktop backend on SDL2: real windows, keyboard, mouse and window-manager events translated for the
// window layer, presentation paced to the display's refresh, waiting that sleeps until an event or the
// deadline, the clock, the screen's size and a message box. It needs SDL's video subsystem to be running
// (see main.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "frame_log.h"
#include "user/backend.h"
#include "wake_lateness.h"

namespace modlab::sdl {

class SdlWindow;

class SdlBackend final : public Backend {
  public:
    // Precondition: SDL_Init(SDL_INIT_VIDEO) succeeded. Each client pixel is shown as a windowScale x
    // windowScale block of window pixels (1 unless the display is dense and SDL does not scale itself).
    explicit SdlBackend(int windowScale);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Frees the SDL objects of every window still open, so that SDL_Quit can follow while the window layer
    // still holds its window objects (they become inert), and writes the frame log's totals.
    void shutdown();

    // ---- Backend.
    std::unique_ptr<NativeWindow> createWindow(const NativeWindowSpec& request) override;
    bool pollEvent(BackendEvent& event) override;
    void waitForEvent(std::int64_t deadlineNanoseconds) override;
    std::int64_t nowNanoseconds() override;
    std::int64_t performanceFrequency() override;
    std::int64_t performanceCount() override;
    bool grantTimer() override { return true; }
    int fullScreenClientWidth() override;
    int messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                   unsigned type) override;
    void setClipboardText(const std::string& text) override;

    // ---- For windows.
    int windowScale() const { return windowScale_; }
    void forget(const SdlWindow& window);
    // A window's pixels changed (for the frame log).
    void noteSurfaceChanged();

  private:
    void translate(const SDL_Event& event);
    void translateInput(const SDL_Event& event, SdlWindow& window);
    void translateWindowEvent(const SDL_WindowEvent& event, SdlWindow& window);
    SdlWindow* windowWithId(Uint32 id) const;
    // The window an input event is for, when it takes input (one disabled by a modal dialog takes none).
    SdlWindow* inputTarget(const SDL_Event& event) const;
    bool sleepUntil(std::int64_t wakeAt);
    bool waitOnDisplayConnection(std::int64_t wakeAt);
    void presentAll(std::int64_t now);
    bool anyNeedsPresent() const;

    int windowScale_;
    std::vector<SdlWindow*> windows_;  // not owned: the window layer owns them
    std::deque<BackendEvent> pending_;
    std::int64_t refreshNanoseconds_;
    std::int64_t lastPresent_;
    FrameLog frameLog_;
    // The X connection's descriptor, known once the first window exists; -1 elsewhere.
    int displayConnection_ = -1;
    WakeLateness wakeLateness_;
};

}  // namespace modlab::sdl
