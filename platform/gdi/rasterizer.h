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

// The ellipse of the box [left, right) x [top, bottom) as the system's GDI draws it (a reversed box
// is normalised, an empty one draws nothing): a region bounded by the curve through the centres of
// the box's outermost pixels. A one-pixel pen (width 0 or 1) draws the region's border in `penColor`;
// a wider pen strokes that border as a path of wide lines, so it reaches half its width beyond the
// box. The rest of the region gets `fillColor` unless it is empty (a hollow brush); pen and brush
// pixels are disjoint. The work is bounded by the visible rows.
void drawEllipse(Surface& surface, int left, int top, int right, int bottom, int penWidth, Color penColor,
                 std::optional<Color> fillColor, RasterOp op);

}  // namespace modlab::gdi
