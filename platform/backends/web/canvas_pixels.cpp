// A COLORREF 0x00BBGGRR lies in (little-endian) memory as the bytes R, G, B, 0: the canvas's RGBA order
// with the alpha byte to set, so a pixel is converted by one OR.
#include "canvas_pixels.h"

#include <algorithm>
#include <bit>

namespace modlab::web {

static_assert(std::endian::native == std::endian::little,
              "the canvas byte order assumes little-endian memory");

namespace {
constexpr std::uint32_t opaque = 0xFF000000;
}

void CanvasPixels::update(const gdi::Surface& surface, const std::vector<ChangedArea>& areas) {
    if (surface.width() != width_ || surface.height() != height_) {
        width_ = surface.width();
        height_ = surface.height();
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), opaque);
        copy(surface, 0, 0, width_, height_);
        return;
    }
    for (const ChangedArea& area : areas) {
        copy(surface, area.x, area.y, area.width, area.height);
    }
}

void CanvasPixels::copy(const gdi::Surface& surface, int x, int y, int width, int height) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, width_);
    const int bottom = std::min(y + height, height_);
    const std::vector<gdi::Color>& source = surface.pixels();
    for (int row = top; row < bottom; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
        for (std::size_t i = start + static_cast<std::size_t>(left);
             i < start + static_cast<std::size_t>(right); ++i) {
            pixels_[i] = source[i] | opaque;
        }
    }
}

}  // namespace modlab::web
