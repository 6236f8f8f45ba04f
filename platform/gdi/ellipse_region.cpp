// The ellipse region: which pixels an ellipse covers, the system's integer walk over one quadrant
// reproduced in closed form, so that a row costs the same in a huge box as in a small one. With a
// one-pixel pen the region's border is the pen's and the rest the brush's.
#include "gdi/ellipse_region.h"

#include <algorithm>
#include <cstdlib>

#include "gdi/raster_arithmetic.h"
#include "gdi/span_painting.h"

namespace modlab::gdi::raster {

EllipseRegion::EllipseRegion(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    : sumX_(left + right - 1),
      sumY_(top + bottom - 1),
      a_(static_cast<std::uint64_t>(right - left - 1)),
      b_(static_cast<std::uint64_t>(bottom - top - 1)),
      top_(top),
      bottom_(bottom) {
    if (a_ >= 2 && b_ >= 2) {
        findTurn();
    }
}

void EllipseRegion::keepRows(std::int64_t first, std::int64_t end) {
    kept_.clear();
    keptFirst_ = std::max(first, top_);
    for (std::int64_t y = keptFirst_; y < std::min(end, bottom_); ++y) {
        kept_.push_back(computeSpan(y));
    }
}

// The largest value <= x with the parity of A, the parity every X of the walk has.
std::int64_t EllipseRegion::withParity(std::int64_t x) const {
    return (x - static_cast<std::int64_t>(a_)) % 2 != 0 ? x - 1 : x;
}
std::int64_t EllipseRegion::innermost() const {
    return static_cast<std::int64_t>(a_ % 2);
}

// X of the walk's steep part in row Y, or -1 when even X = 1 fails there.
std::int64_t EllipseRegion::steepReach(std::uint64_t y) const {
    if (y == b_ % 2) {
        return static_cast<std::int64_t>(a_);
    }
    const UInt128 bSquared = UInt128{b_} * b_;
    const UInt128 room = UInt128{a_} * a_ * (bSquared - UInt128{y} * y);
    if (room <= bSquared) {
        return -1;
    }
    // The largest k with k^2 B^2 < room - B^2 gives the largest X = k + 1.
    const auto k = static_cast<std::int64_t>(isqrt((room - bSquared - 1) / bSquared));
    return std::min(static_cast<std::int64_t>(a_), withParity(k + 1));
}

// The largest X of the flat part's column test in row Y, or -1 when no column passes.
std::int64_t EllipseRegion::flatReach(std::uint64_t y) const {
    const UInt128 bSquared = UInt128{b_} * b_;
    const UInt128 rise = UInt128{y - 1} * (y - 1) + 1;
    if (rise > bSquared) {
        return -1;
    }
    return withParity(static_cast<std::int64_t>(isqrt(UInt128{a_} * a_ * (bSquared - rise) / bSquared)));
}

// Whether the steep part ends at row Y: the walk left the quadrant, reached the top, the curve
// turned flat, or the next row would need more than one step in.
bool EllipseRegion::turnsAt(std::uint64_t y) const {
    const std::int64_t x = steepReach(y);
    if (x < innermost() || y + 2 > b_) {
        return true;
    }
    const auto ux = static_cast<std::uint64_t>(x);
    if (UInt128{b_} * b_ * ux <= UInt128{a_} * a_ * (y + 1)) {
        return true;
    }
    return x - 2 >= innermost() && steepReach(y + 2) < x - 2;
}

// The row where the steep part ends; turnsAt holds from there on, so a binary search finds it.
void EllipseRegion::findTurn() {
    std::uint64_t low = 0;
    std::uint64_t high = (b_ - b_ % 2) / 2;  // the top row, where the walk always turns
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (turnsAt(b_ % 2 + 2 * middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    turnY_ = b_ % 2 + 2 * low;
    turnX_ = steepReach(turnY_);
}

std::optional<Span> EllipseRegion::computeSpan(std::int64_t y) const {
    if (y < top_ || y >= bottom_) {
        return std::nullopt;
    }
    std::int64_t reach = static_cast<std::int64_t>(a_);
    if (a_ >= 2 && b_ >= 2) {
        const auto yDoubled = static_cast<std::uint64_t>(std::llabs(2 * y - sumY_));
        if (yDoubled <= turnY_) {
            reach = steepReach(yDoubled);
        } else if (turnX_ < innermost()) {
            reach = -1;
        } else {
            reach = std::min(turnX_ - static_cast<std::int64_t>(yDoubled - turnY_), flatReach(yDoubled));
        }
    }
    if (reach < innermost()) {
        return std::nullopt;
    }
    return Span{(sumX_ - reach) / 2, (sumX_ + reach) / 2};
}

Span interiorOf(const EllipseRegion& region, std::int64_t y, Span row) {
    const auto above = region.span(y - 1);
    const auto below = region.span(y + 1);
    if (!above || !below) {
        return {row.first, row.first - 1};
    }
    return {std::max({row.first + 1, above->first, below->first}),
            std::min({row.last - 1, above->last, below->last})};
}

void drawThinPenEllipse(Surface& surface, EllipseRegion& region, Color penColor,
                        std::optional<Color> fillColor, RasterOp op) {
    if (region.isPoint()) {
        return;
    }
    region.keepRows(-1, std::int64_t{surface.height()} + 1);
    const std::int64_t endRow = std::min<std::int64_t>(region.bottom(), surface.height());
    for (std::int64_t y = std::max<std::int64_t>(region.top(), 0); y < endRow; ++y) {
        const auto span = region.span(y);
        if (!span) {
            continue;
        }
        const Span interior = interiorOf(region, y, *span);
        if (interior.first > interior.last) {
            paintVisibleSpan(surface, y, span->first, span->last + 1, penColor, op);
            continue;
        }
        paintVisibleSpan(surface, y, span->first, interior.first, penColor, op);
        paintVisibleSpan(surface, y, interior.last + 1, span->last + 1, penColor, op);
        if (fillColor) {
            paintVisibleSpan(surface, y, interior.first, interior.last + 1, *fillColor, op);
        }
    }
}

}  // namespace modlab::gdi::raster
