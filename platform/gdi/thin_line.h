// The one-pixel line, which drawLine draws for pens of width 0 and 1: Bresenham's line, the end pixel
// excluded (thin_line.cpp).
#pragma once

#include "gdi/rasterizer.h"

namespace modlab::gdi::raster {

// The one-pixel Bresenham line from (fromX, fromY) towards (toX, toY), the end pixel excluded, clipped
// to the surface; a zero-length line draws nothing.
void drawThinLine(Surface& surface, int fromX, int fromY, int toX, int toY, Color color, RasterOp op);

}  // namespace modlab::gdi::raster
