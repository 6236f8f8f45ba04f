// One desktop window on SDL2: creation with the frame taken off the outer size, presentation of the kept
// pixels (changed areas only, whole-factor nearest-neighbour scaling), sizes in client pixels for the
// layer, and the window requests the layer makes. Pacing and event translation live in the backend.
#include "sdl_window.h"

#include <algorithm>

#include "display_scale.h"
#include "gdi/text/utf8.h"
#include "input_codes.h"
#include "sdl_backend.h"

namespace modlab::sdl {

namespace {

// How long a window manager that says it tells frames in advance is given to do so at start-up.
constexpr int framePatienceMilliseconds = 250;

}  // namespace

SdlWindow::SdlWindow(SdlBackend& backend, const NativeWindowSpec& request)
    : backend_(&backend), scale_(backend.windowScale()), isDialog_(request.isDialog) {
    SDL_Rect place{};
    if (isDialog_) {
        // A dialog's position is in its owner's client coordinates, and its size is its client size.
        int ownerX = 0, ownerY = 0;
        if (auto* owner = dynamic_cast<SdlWindow*>(request.owner);
            owner != nullptr && owner->window_ != nullptr) {
            SDL_GetWindowPosition(owner->window_, &ownerX, &ownerY);
        }
        place = {windowPixels(ownerX, request.x, scale_), windowPixels(ownerY, request.y, scale_),
                 windowSide(request.width), windowSide(request.height)};
    } else {
        outerX_ = request.x;
        outerY_ = request.y;
        outerWidth_ = request.width;
        outerHeight_ = request.height;
        place = clientPlaceInside(frame_);
    }
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!isDialog_) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(gdi::text::validUtf8(request.title).c_str(), place.x, place.y, place.w,
                               place.h, flags);
    if (window_ == nullptr) {
        return;
    }
    watchForDestruction(window_);
    if (isDialog_) {
        if (auto* owner = dynamic_cast<SdlWindow*>(request.owner);
            owner != nullptr && owner->window_ != nullptr) {
            SDL_SetWindowModalFor(window_, owner->window_);
        }
    } else if (const std::optional<WindowFrame> frame =
                   x11FrameBeforeShowing(window_, framePatienceMilliseconds);
               frame && *frame != frame_) {
        // Known before the window is shown, the frame costs no resize (and no second paint) later.
        placeInsideFrame(*frame);
    }
    id_ = SDL_GetWindowID(window_);
    // The layer reads the creation size itself; SDL's first size event repeats it and must not count.
    reportedWidth_ = clientWidth();
    reportedHeight_ = clientHeight();
}

SdlWindow::~SdlWindow() {
    if (backend_ != nullptr) {
        backend_->forget(*this);
    }
    destroySdlObjects();
}

void SdlWindow::release() {
    backend_ = nullptr;
    destroySdlObjects();
}

void SdlWindow::destroySdlObjects() {
    if (window_ != nullptr) {
        stopWatchingForDestruction(window_);
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    surface_ = nullptr;
    target_ = nullptr;
    changes_.forget();
}

int SdlWindow::clientWidth() const {
    int width = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &width, nullptr);
    }
    return clientLength(width, scale_);
}

int SdlWindow::clientHeight() const {
    int height = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, nullptr, &height);
    }
    return clientLength(height, scale_);
}

void SdlWindow::show(bool visible) {
    if (window_ == nullptr || visible == shown_) {
        return;
    }
    shown_ = visible;
    if (!visible) {
        SDL_HideWindow(window_);
        return;
    }
    SDL_ShowWindow(window_);
    exposed_ = true;
    if (!isDialog_ && !everShown_) {
        fitFrameToWindowManager();
    }
    everShown_ = true;
}

// A window manager that did not tell its frame in advance reports it once it has taken the window on, that
// is after the window is mapped; SDL waits for the mapping in SDL_ShowWindow, so one pump brings the frame
// extents in. Where a frame is reported and differs from the one assumed, the window is resized and moved
// so that the outer frame is again the requested size at the requested place (the resize reaches the
// layer as usual).
void SdlWindow::fitFrameToWindowManager() {
    SDL_PumpEvents();
    WindowFrame reported;
    if (SDL_GetWindowBordersSize(window_, &reported.top, &reported.left, &reported.bottom, &reported.right) !=
        0) {
        return;
    }
    if (reported == WindowFrame{} || reported == frame_) {
        return;
    }
    placeInsideFrame(reported);
}

// Sizes and moves the client area so that the outer frame has the requested size and place.
void SdlWindow::placeInsideFrame(const WindowFrame& frame) {
    frame_ = frame;
    const SDL_Rect place = clientPlaceInside(frame_);
    SDL_SetWindowSize(window_, place.w, place.h);
    SDL_SetWindowPosition(window_, place.x, place.y);
}

// Where the client area of a framed window goes, in screen pixels. The client size is what the frame
// leaves of the requested outer size, as at factor 1, and is then enlarged by the factor; the frame
// itself is the window manager's and is counted once. So the program sees the client size it would see
// at factor 1, and the window on the screen is the factor times larger.
SDL_Rect SdlWindow::clientPlaceInside(const WindowFrame& frame) const {
    const int clientWidth = outerWidth_ - frame.left - frame.right;
    const int clientHeight = outerHeight_ - frame.top - frame.bottom;
    return {windowPixels(frame.left, outerX_, scale_), windowPixels(frame.top, outerY_, scale_),
            windowSide(clientWidth), windowSide(clientHeight)};
}

// SDL cannot make an empty window: a window layer that asks for one gets the smallest.
int SdlWindow::windowSide(int clientLength) const {
    return std::clamp(windowPixels(0, clientLength, scale_), 1, gdi::Surface::maxSide);
}

void SdlWindow::minimize() {
    if (window_ != nullptr) {
        SDL_MinimizeWindow(window_);
    }
}

void SdlWindow::restore() {
    if (window_ != nullptr) {
        SDL_RestoreWindow(window_);
    }
}

void SdlWindow::setTitle(const std::string& title) {
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, gdi::text::validUtf8(title).c_str());
    }
}

void SdlWindow::surfaceChanged(const gdi::Surface& surface) {
    surface_ = &surface;
    surfaceDirty_ = true;
    if (backend_ != nullptr) {
        backend_->noteSurfaceChanged();
    }
}

void SdlWindow::setEnabled(bool enabled) {
    enabled_ = enabled;
}

bool SdlWindow::noteReportedSize(int width, int height) {
    if (width == reportedWidth_ && height == reportedHeight_) {
        return false;
    }
    reportedWidth_ = width;
    reportedHeight_ = height;
    return true;
}

void SdlWindow::noteMinimized(bool minimized) {
    minimized_ = minimized;
    if (minimized) {
        // The layer now holds 0 x 0; the restore must report the real size again.
        reportedWidth_ = reportedHeight_ = 0;
    }
}

// Copies what changed into the window surface and shows those areas. A new window surface (the first
// present, or SDL made a new one after a resize) is filled white and gets the whole picture; an
// uncovered window shows the whole surface again.
void SdlWindow::present() {
    if (window_ == nullptr) {
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) {
        if (!targetFailed_) {
            SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "cannot show the window's pixels: %s", SDL_GetError());
        }
        targetFailed_ = true;  // said once; a later present tries again
        surfaceDirty_ = exposed_ = false;
        return;
    }
    targetFailed_ = false;
    const bool freshTarget = target != target_ || target->w != targetWidth_ || target->h != targetHeight_;
    if (freshTarget) {
        target_ = target;
        targetWidth_ = target->w;
        targetHeight_ = target->h;
        changes_.forget();  // nothing of the surface is in the new target yet
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 255, 255, 255));
    }
    const int scale = scale_ * surfaceScale(*target);
    std::vector<ChangedArea> areas;
    if ((surfaceDirty_ || freshTarget) && surface_ != nullptr) {
        areas = changes_.take(*surface_);
        copyAreas(*target, areas, scale);
    }
    if (exposed_ || freshTarget) {
        SDL_UpdateWindowSurface(window_);
    } else if (!areas.empty()) {
        std::vector<SDL_Rect> shown;
        shown.reserve(areas.size());
        for (const ChangedArea& area : areas) {
            shown.push_back({area.x * scale, area.y * scale, area.width * scale, area.height * scale});
        }
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
    }
    surfaceDirty_ = false;
    exposed_ = false;
}

// Blits the areas into the window surface, converting to its pixel format and scaling by whole pixels;
// SDL clips what falls outside (a window surface can lag a resize by a moment).
void SdlWindow::copyAreas(SDL_Surface& target, const std::vector<ChangedArea>& areas, int scale) const {
    if (areas.empty()) {
        return;
    }
    const int width = surface_->width();
    // 0x00BBGGRR values are SDL's XBGR8888. The wrapper borrows the pixels; SDL only reads them.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<gdi::Color*>(surface_->pixels().data()), width, surface_->height(), 32,
        width * static_cast<int>(sizeof(gdi::Color)), SDL_PIXELFORMAT_XBGR8888);
    if (source == nullptr) {
        return;
    }
    for (const ChangedArea& area : areas) {
        SDL_Rect from{area.x, area.y, area.width, area.height};
        SDL_Rect to{area.x * scale, area.y * scale, area.width * scale, area.height * scale};
        SDL_BlitScaled(source, &from, &target, &to);
    }
    SDL_FreeSurface(source);
}

// The whole factor by which the window surface exceeds the window: 2 on a typical high-density screen
// where SDL scales (Wayland, macOS), 1 on X11, where the window's own scale enlarges it instead.
int SdlWindow::surfaceScale(const SDL_Surface& target) const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) {
        return 1;
    }
    return std::max(1, std::min(target.w / windowWidth, target.h / windowHeight));
}

}  // namespace modlab::sdl
