// The rasterizer's public entry points: paintSpan paints a run of one row (span_painting.h), and
// drawLine and drawEllipse choose by the pen's width which file draws the figure: thin_line.cpp or
// wide_line.cpp, ellipse_region.cpp or ellipse_stroke.cpp.
#include "gdi/rasterizer.h"

#include <algorithm>

#include "gdi/ellipse_region.h"
#include "gdi/ellipse_stroke.h"
#include "gdi/span_painting.h"
#include "gdi/thin_line.h"
#include "gdi/wide_line.h"

namespace modlab::gdi {

void paintSpan(Surface& surface, std::int64_t y, std::int64_t left, std::int64_t right, Color color,
               RasterOp op) {
    raster::paintVisibleSpan(surface, y, left, right, color, op);
}

void drawLine(Surface& surface, int fromX, int fromY, int toX, int toY, int width, Color color, RasterOp op) {
    if (width <= 1) {
        raster::drawThinLine(surface, fromX, fromY, toX, toY, color, op);
    } else {
        raster::drawWideLine(surface, fromX, fromY, toX, toY, std::min(width, maxPenWidth), color, op);
    }
}

void drawEllipse(Surface& surface, int left, int top, int right, int bottom, int penWidth, Color penColor,
                 std::optional<Color> fillColor, RasterOp op) {
    if (left == right || top == bottom || surface.width() == 0 || surface.height() == 0) {
        return;
    }
    raster::EllipseRegion region(std::min(left, right), std::min(top, bottom), std::max(left, right),
                                 std::max(top, bottom));
    const int pen = std::clamp(penWidth, 1, maxPenWidth);
    if (pen == 1) {
        raster::drawThinPenEllipse(surface, region, penColor, fillColor, op);
        return;
    }
    raster::drawWidePenEllipse(surface, region, pen, penColor, fillColor, op);
}

}  // namespace modlab::gdi
