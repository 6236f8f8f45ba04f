// The page's copy of a window's picture in the canvas's byte order (R, G, B, A), kept up to date area by
// area, so that the page can hand it to putImageData as it lies in memory without touching a pixel. It
// never talks to the browser and never decides what changed (ChangedAreas does).
#pragma once

#include <cstdint>
#include <vector>

#include "backends/changed_areas.h"
#include "gdi/surface.h"

namespace modlab::web {

class CanvasPixels {
  public:
    // Takes `areas` of `surface` (clipped to it); at a new size every pixel is taken.
    void update(const gdi::Surface& surface, const std::vector<ChangedArea>& areas);

    int width() const { return width_; }
    int height() const { return height_; }
    // width() * height() pixels, row by row; the bytes of each are R, G, B, 255.
    const std::uint32_t* data() const { return pixels_.data(); }

  private:
    void copy(const gdi::Surface& surface, int x, int y, int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace modlab::web
