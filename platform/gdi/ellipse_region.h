// The ellipse region: the pixels an ellipse's box covers, row by row, as the system's GDI finds them
// with an integer walk over one quadrant (ellipse_region.cpp). A one-pixel pen draws the region's
// border; the wide-pen stroke (ellipse_stroke.cpp) walks that border with a wide pen.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/rasterizer.h"

namespace modlab::gdi::raster {

// An inclusive range of columns.
struct Span {
    std::int64_t first, last;
};

// The pixels an ellipse covers, row by row, as the system's GDI draws them. In doubled coordinates
// about the box's centre, X = 2x - (left + right - 1) and Y = 2y - (top + bottom - 1), the curve has
// half-axes A = right - left - 1 and B = bottom - top - 1: it runs through the centres of the box's
// outermost pixels. The system digitises it with an integer walk over one quadrant, which this class
// reproduces in closed form so that a row costs the same in a huge box as in a small one:
// - from the side pixel (A, B mod 2) the walk climbs one row at a time while the curve is steep,
//   keeping X while B^2((X - 1)^2 + 1) + A^2 Y^2 < A^2 B^2 and else stepping one pixel in (if that
//   leaves the quadrant, the region ends there: tall thin boxes lose rows at their tips);
// - it turns to the flat part once B^2 X <= A^2 (Y + 1), or when the next row would need two steps
//   in, and then moves one column in at a time, climbing one row while
//   B^2 X^2 + A^2 ((Y + 1)^2 + 1) <= A^2 B^2, but never more than one row per column.
// The region is every pixel inside that staircase, mirrored into the four quadrants. Boxes one or two
// pixels wide or high are filled whole.
class EllipseRegion {
  public:
    // The box is normalised and not empty.
    EllipseRegion(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    std::int64_t top() const { return top_; }
    std::int64_t bottom() const { return bottom_; }
    // A box of one pixel: the region is that pixel, which a one-pixel pen does not draw.
    bool isPoint() const { return a_ == 0 && b_ == 0; }

    // Works out the rows [first, end) once, so that asking for them again only looks them up: drawing
    // asks for each row several times.
    void keepRows(std::int64_t first, std::int64_t end);

    // The columns of row y; nullopt when the row holds no pixel.
    std::optional<Span> span(std::int64_t y) const {
        if (y >= keptFirst_ && y - keptFirst_ < static_cast<std::int64_t>(kept_.size())) {
            return kept_[static_cast<std::size_t>(y - keptFirst_)];
        }
        return computeSpan(y);
    }

  private:
    // The walk in closed form (ellipse_region.cpp). The helpers the rows' computation calls are inline,
    // defined and used in that file alone.
    inline std::int64_t withParity(std::int64_t x) const;
    inline std::int64_t innermost() const;
    inline std::int64_t steepReach(std::uint64_t y) const;
    inline std::int64_t flatReach(std::uint64_t y) const;
    inline bool turnsAt(std::uint64_t y) const;
    void findTurn();
    std::optional<Span> computeSpan(std::int64_t y) const;

    std::int64_t sumX_, sumY_;
    std::uint64_t a_, b_;
    std::int64_t top_, bottom_;
    std::uint64_t turnY_ = 0;
    std::int64_t turnX_ = 0;
    std::vector<std::optional<Span>> kept_;
    std::int64_t keptFirst_ = 0;
};

// The interior of row y of a region: its pixels whose neighbours left, right, above and below all
// belong to the region. The rest of the row is the border, the outline of a one-pixel pen: one run
// when the interior is empty (first > last), otherwise one run on either side of it.
Span interiorOf(const EllipseRegion& region, std::int64_t y, Span row);

// The ellipse drawn with a one-pixel pen: the region's border in `penColor` and the rest of the region
// in `fillColor` unless it is empty (a hollow brush). A box of one pixel draws nothing.
void drawThinPenEllipse(Surface& surface, EllipseRegion& region, Color penColor,
                        std::optional<Color> fillColor, RasterOp op);

}  // namespace modlab::gdi::raster
