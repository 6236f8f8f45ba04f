// The ellipse drawn with a pen wider than one pixel: the region's border stroked as a path of wide
// lines, and the brush filling what the stroke leaves of the region (ellipse_stroke.cpp).
#pragma once

#include <optional>

#include "gdi/rasterizer.h"

namespace modlab::gdi::raster {

class EllipseRegion;

// The ellipse of `region` drawn with a pen `penWidth` wide (2 to maxPenWidth), which reaches half its
// width beyond the box, and the rest of the region filled with `fillColor` unless it is empty.
void drawWidePenEllipse(Surface& surface, EllipseRegion& region, int penWidth, Color penColor,
                        std::optional<Color> fillColor, RasterOp op);

}  // namespace modlab::gdi::raster
