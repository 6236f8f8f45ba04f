// Painting a run of one row, which every figure but the one-pixel line does: the run is clipped to the
// surface and the raster operation applied to each of its pixels once. Inline, so that the figures'
// row loops keep what they hold in registers across it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gdi/rasterizer.h"

namespace modlab::gdi::raster {

// Applies the operation to the pixels [left, right) of row y that lie on the surface: the public
// paintSpan.
inline void paintVisibleSpan(Surface& surface, std::int64_t y, std::int64_t left, std::int64_t right,
                             Color color, RasterOp op) {
    if (y < 0 || y >= surface.height()) {
        return;
    }
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, surface.width());
    if (left >= right) {
        return;
    }
    Color* const row = surface.pixels().data() + static_cast<std::size_t>(y) * surface.width();
    if (op == RasterOp::CopyPen) {
        fillPixels(row + left, row + right, color);
    } else {
        for (std::int64_t x = left; x < right; ++x) {
            row[x] = ~(color ^ row[x]) & 0x00FFFFFF;
        }
    }
}

}  // namespace modlab::gdi::raster
