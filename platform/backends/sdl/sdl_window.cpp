// One desktop window on SDL2: creation with the frame taken off the outer size, presentation of the kept
// pixels (changed rows only, whole-factor nearest-neighbour scaling), and the window requests the layer
// makes. Pacing and event translation live in the backend.
#include "sdl_window.h"

#include <algorithm>
#include <cstring>

#include "input_codes.h"
#include "sdl_backend.h"

namespace modlab::sdl {

namespace {

bool operator==(const Frame& a, const Frame& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

SdlWindow::SdlWindow(SdlBackend& backend, const NativeWindowSpec& request)
    : backend_(&backend), isDialog_(request.isDialog) {
    int x = 0, y = 0, width = 0, height = 0;
    if (isDialog_) {
        // A dialog's position is in its owner's client coordinates, and its size is its client size.
        x = request.x;
        y = request.y;
        if (auto* owner = dynamic_cast<SdlWindow*>(request.owner);
            owner != nullptr && owner->window_ != nullptr) {
            int ownerX = 0, ownerY = 0;
            SDL_GetWindowPosition(owner->window_, &ownerX, &ownerY);
            x += ownerX;
            y += ownerY;
        }
        width = request.width;
        height = request.height;
    } else {
        outerX_ = request.x;
        outerY_ = request.y;
        outerWidth_ = request.width;
        outerHeight_ = request.height;
        x = outerX_ + frame_.left;
        y = outerY_ + frame_.top;
        width = outerWidth_ - frame_.left - frame_.right;
        height = outerHeight_ - frame_.top - frame_.bottom;
    }
    // SDL cannot make an empty window; a window layer that asks for one gets the smallest.
    width = std::clamp(width, 1, gdi::Surface::maxSide);
    height = std::clamp(height, 1, gdi::Surface::maxSide);

    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!isDialog_) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(utf8FromWindows1252(request.title).c_str(), x, y, width, height, flags);
    if (window_ == nullptr) {
        return;
    }
    // No flags: SDL takes an accelerated renderer where there is one and its software renderer otherwise.
    // Presentation is paced by the backend, so no vsync wait blocks the program.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        destroySdlObjects();
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    if (isDialog_) {
        if (auto* owner = dynamic_cast<SdlWindow*>(request.owner);
            owner != nullptr && owner->window_ != nullptr) {
            SDL_SetWindowModalFor(window_, owner->window_);
        }
    }
    id_ = SDL_GetWindowID(window_);
    // The layer reads the creation size itself; SDL's first size event repeats it and must not count.
    SDL_GetWindowSize(window_, &reportedWidth_, &reportedHeight_);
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
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    surface_ = nullptr;
}

int SdlWindow::clientWidth() const {
    int width = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &width, nullptr);
    }
    return width;
}

int SdlWindow::clientHeight() const {
    int height = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, nullptr, &height);
    }
    return height;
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

// A window manager reports its frame only once it has taken the window on, that is after the window is
// mapped; SDL waits for the mapping in SDL_ShowWindow, so one pump brings the frame extents in. Where a
// frame is reported and differs from the one assumed, the window is resized and moved so that the outer
// frame is again the requested size at the requested place (the resize reaches the layer as usual).
void SdlWindow::fitFrameToWindowManager() {
    SDL_PumpEvents();
    Frame reported;
    if (SDL_GetWindowBordersSize(window_, &reported.top, &reported.left, &reported.bottom, &reported.right) !=
        0) {
        return;
    }
    if (reported == Frame{} || reported == frame_) {
        return;
    }
    frame_ = reported;
    SDL_SetWindowSize(window_, std::max(1, outerWidth_ - frame_.left - frame_.right),
                      std::max(1, outerHeight_ - frame_.top - frame_.bottom));
    SDL_SetWindowPosition(window_, outerX_ + frame_.left, outerY_ + frame_.top);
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
        SDL_SetWindowTitle(window_, utf8FromWindows1252(title).c_str());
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

void SdlWindow::present() {
    if (renderer_ == nullptr) {
        return;
    }
    if (surfaceDirty_) {
        uploadChangedRows();
    }
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        const int scale = scaleFactor();
        const SDL_Rect target{0, 0, textureWidth_ * scale, textureHeight_ * scale};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
    surfaceDirty_ = false;
    exposed_ = false;
}

// Compares the surface with the copy of what the texture holds and uploads the band of rows between the
// first and the last that differ: a sweep step changes a few rows, a repaint all of them.
void SdlWindow::uploadChangedRows() {
    if (surface_ == nullptr) {
        return;
    }
    const gdi::Surface& surface = *surface_;
    const int width = surface.width();
    const int height = surface.height();
    // A texture larger than the renderer allows shows the top-left part of the surface.
    const int textureWidth = maxTextureWidth_ > 0 ? std::min(width, maxTextureWidth_) : width;
    const int textureHeight = maxTextureHeight_ > 0 ? std::min(height, maxTextureHeight_) : height;
    if (textureWidth == 0 || textureHeight == 0) {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        textureWidth_ = textureHeight_ = 0;
        shownPixels_.clear();
        shownWidth_ = 0;
        return;
    }
    bool whole = false;
    if (texture_ == nullptr || textureWidth_ != textureWidth || textureHeight_ != textureHeight) {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        // 0x00BBGGRR values are SDL's XBGR8888.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     textureWidth, textureHeight);
        if (texture_ == nullptr) {
            textureWidth_ = textureHeight_ = 0;
            return;
        }
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = textureWidth;
        textureHeight_ = textureHeight;
        whole = true;
    }
    const std::vector<gdi::Color>& pixels = surface.pixels();
    whole = whole || shownWidth_ != width || shownPixels_.size() != pixels.size();

    const auto rowStart = [width](int row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    };
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(gdi::Color);
    int first = 0;
    int last = textureHeight - 1;
    if (whole) {
        shownPixels_ = pixels;
        shownWidth_ = width;
    } else {
        const auto rowChanged = [&](int row) {
            return std::memcmp(pixels.data() + rowStart(row), shownPixels_.data() + rowStart(row),
                               rowBytes) != 0;
        };
        while (first < textureHeight && !rowChanged(first)) {
            ++first;
        }
        if (first == textureHeight) {
            return;
        }
        while (last > first && !rowChanged(last)) {
            --last;
        }
        std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(rowStart(first)),
                  pixels.begin() + static_cast<std::ptrdiff_t>(rowStart(last + 1)),
                  shownPixels_.begin() + static_cast<std::ptrdiff_t>(rowStart(first)));
    }
    const SDL_Rect band{0, first, textureWidth, last - first + 1};
    SDL_UpdateTexture(texture_, &band, pixels.data() + rowStart(first), static_cast<int>(rowBytes));
}

// The whole factor by which the drawable exceeds the window (2 on a typical high-density screen).
int SdlWindow::scaleFactor() const {
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) {
        return 1;
    }
    return std::max(1, std::min(drawableWidth / windowWidth, drawableHeight / windowHeight));
}

}  // namespace modlab::sdl
