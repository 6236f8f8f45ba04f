// The rasterizer: lines and ellipses as pure functions over a surface. Each primitive first works out
// its set of pixels, then applies the raster operation once per pixel; all clipping to the surface
// happens in paintSpan. It knows nothing of handles or device contexts.
#pragma once

#include <cstdint>
#include <optional>

#include "gdi/surface.h"

namespace modlab::gdi {

enum class RasterOp {
    CopyPen,    // pixel = colour
    NotXorPen,  // pixel = NOT (colour XOR pixel), within 24 bits: drawing twice restores the pixel
};

// Pens wider than this draw at this width; it bounds the work of one line on the largest surface.
constexpr int maxPenWidth = 2 * Surface::maxSide;

// Applies the operation to the pixels [left, right) of row y that lie on the surface.
void paintSpan(Surface& surface, std::int64_t y, std::int64_t left, std::int64_t right, Color color,
               RasterOp op);

// A line from `from` to `to`. Width 0 and 1: the one-pixel Bresenham line from the start point, the
// end pixel excluded; a zero-length line draws nothing. Wider: a parallelogram band along the segment
// joined with the pen's round dot at each end, as the system's GDI draws it, so a zero-length line is
// a dot. Any int coordinates; the work is bounded by the surface's size, not the line's length.
void drawLine(Surface& surface, int fromX, int fromY, int toX, int toY, int width, Color color, RasterOp op);

// The ellipse inscribed in the box [left, right) x [top, bottom) (a reversed box is normalised, an
// empty one draws nothing): an outline `penWidth` pixels thick (0 counts as 1) inside the box in
// `penColor`, and the interior in `fillColor` unless it is empty (a hollow brush). Outline and
// interior are disjoint. The work is bounded by the visible rows.
void drawEllipse(Surface& surface, int left, int top, int right, int bottom, int penWidth, Color penColor,
                 std::optional<Color> fillColor, RasterOp op);

}  // namespace modlab::gdi
