// One desktop window on SDL2: the OS window and its window surface, which keeps the last presented
// pixels. It copies only the areas that changed and scales by a whole factor on high-density screens:
// the layer sees client pixels, each shown as a block of scale() x scale() window pixels.
// It does not decide when to present (the backend paces that) and never sees messages or HWNDs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backends/changed_areas.h"
#include "gdi/surface.h"
#include "user/backend.h"
#include "x11_connection.h"

namespace modlab::sdl {

class SdlBackend;

class SdlWindow final : public NativeWindow {
  public:
    // Check valid() afterwards: SDL may refuse to make the window.
    SdlWindow(SdlBackend& backend, const NativeWindowSpec& request);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool valid() const { return window_ != nullptr; }
    Uint32 id() const { return id_; }
    SDL_Window* sdlWindow() const { return window_; }
    bool enabled() const { return enabled_; }
    bool isDialog() const { return isDialog_; }
    bool minimized() const { return minimized_; }
    bool shown() const { return shown_; }
    // Window pixels per client pixel, in each direction.
    int scale() const { return scale_; }

    // ---- NativeWindow.
    int clientWidth() const override;
    int clientHeight() const override;
    void show(bool visible) override;
    void minimize() override;
    void restore() override;
    void setTitle(const std::string& title) override;
    void surfaceChanged(const gdi::Surface& surface) override;
    void setEnabled(bool enabled) override;

    // ---- For the backend.
    // Records the client size (in client pixels) reported to the window layer; false when it is the one
    // reported last.
    bool noteReportedSize(int width, int height);
    void noteMinimized(bool minimized);
    // The window was uncovered: the kept pixels are shown again at the next present.
    void markExposed() { exposed_ = true; }
    bool needsPresent() const { return shown_ && !minimized_ && (surfaceDirty_ || exposed_); }
    void present();
    // Frees every SDL object and forgets the backend; the window is inert afterwards. The backend calls it
    // when it shuts down, before SDL does, for windows the window layer still holds.
    void release();

  private:
    void destroySdlObjects();
    void fitFrameToWindowManager();
    void placeInsideFrame(const WindowFrame& frame);
    SDL_Rect clientPlaceInside(const WindowFrame& frame) const;
    int windowSide(int clientLength) const;
    void copyAreas(SDL_Surface& target, const std::vector<ChangedArea>& areas, int scale) const;
    int surfaceScale(const SDL_Surface& target) const;

    SdlBackend* backend_;
    int scale_;
    SDL_Window* window_ = nullptr;
    Uint32 id_ = 0;
    bool isDialog_ = false;
    bool enabled_ = true;
    bool shown_ = false;
    bool everShown_ = false;
    bool minimized_ = false;
    bool exposed_ = false;
    bool surfaceDirty_ = false;
    // Where the outer frame should be, and its size (framed windows), as the layer asked: the client size is
    // what the frame leaves of it, enlarged by the scale.
    int outerX_ = 0, outerY_ = 0, outerWidth_ = 0, outerHeight_ = 0;
    // Until the window manager tells its own (for example Xvfb with none), the nominal frame is assumed.
    WindowFrame frame_ = nominalFrame;
    int reportedWidth_ = -1, reportedHeight_ = -1;
    // The surface handed over last (it outlives this window) and what of it changed since it was shown.
    const gdi::Surface* surface_ = nullptr;
    ChangedAreas changes_;
    // The window surface presented last: SDL makes a new one when the window's size changes.
    const SDL_Surface* target_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool targetFailed_ = false;
};

}  // namespace modlab::sdl
