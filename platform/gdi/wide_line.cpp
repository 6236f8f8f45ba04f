// The wide line: the parallelogram band along the segment joined with the pen's round dot at each end,
// as the system's GDI draws it, so a zero-length line is a dot. It is computed row by row in closed
// form over the visible rows, and each row is painted once, as the union of its spans.
#include "gdi/wide_line.h"

#include <cmath>
#include <cstdlib>

#include "gdi/raster_arithmetic.h"
#include "gdi/span_painting.h"

namespace modlab::gdi::raster {

namespace {

// Division rounding toward plus infinity; the divisor is positive.
std::int64_t ceilDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value > 0) ? quotient + 1 : quotient;
}

}  // namespace

std::vector<StampRow> roundStamp(int width) {
    const std::int64_t offset = width % 2 == 0 ? 1 : 0;
    const std::int64_t doubledRadiusSquared = std::int64_t{width} * width - width;
    std::vector<StampRow> rows;
    rows.reserve(static_cast<std::size_t>(width) + 1);
    // |2 dy + offset| <= width - 1 on every row, so each row has room for at least one pixel
    // (width^2 - width - (width - 1)^2 = width - 1 >= offset^2) and the rows follow each other
    // without a gap.
    for (std::int64_t dy = ceilDiv(-width - offset, 2); dy <= floorDiv(width - offset, 2); ++dy) {
        const std::int64_t e = 2 * dy + offset;
        const auto reach =
            static_cast<std::int64_t>(isqrt(static_cast<UInt128>(doubledRadiusSquared - e * e)));
        rows.push_back({dy, ceilDiv(-reach - offset, 2), floorDiv(reach - offset, 2)});
    }
    return rows;
}

namespace {

// The smallest k >= 0 with (2k + odd)^2 * lengthSquared >= numerator^2 (> when `strict`): with
// numerator / (2 sqrt(lengthSquared)) = a, that is ceil(a) for odd = 0 and ceil(a - 1/2) for odd = 1;
// `strict` moves an exact tie one step up.
std::int64_t roundedSteps(std::uint64_t numerator, UInt128 lengthSquared, int odd, bool strict) {
    const UInt128 target = UInt128{numerator} * numerator;
    const auto reaches = [&](std::int64_t k) {
        const auto factor = static_cast<std::uint64_t>(2 * k + odd);
        const UInt128 value = UInt128{factor} * factor * lengthSquared;
        return strict ? value > target : value >= target;
    };
    const double estimate =
        static_cast<double>(numerator) / (2.0 * std::sqrt(static_cast<double>(lengthSquared))) - 0.5 * odd;
    auto k = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(estimate)));
    while (k > 0 && reaches(k - 1)) {
        --k;
    }
    while (!reaches(k)) {
        ++k;
    }
    return k;
}

}  // namespace

std::pair<Point, Point> bandOffsets(std::int64_t dx, std::int64_t dy, int width) {
    const bool flip = dy < 0 || (dy == 0 && dx > 0);
    const std::int64_t vxSign = dy == 0 ? 0 : 1;
    const std::int64_t vySign = flip ? (dx > 0 ? 1 : dx < 0 ? -1 : 0) : (dx > 0 ? -1 : dx < 0 ? 1 : 0);
    const UInt128 lengthSquared = UInt128(Int128{dx} * dx + Int128{dy} * dy);
    const bool oblique = dx != 0 && dy != 0;
    const auto xNumerator = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(std::llabs(dy));
    const auto yNumerator = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(std::llabs(dx));
    // Rounded away from zero: ceil of the magnitude.
    const Point away{vxSign * roundedSteps(xNumerator, lengthSquared, 0, oblique),
                     vySign * roundedSteps(yNumerator, lengthSquared, 0, oblique)};
    // floor(c + 1/2) of c = -v: a negative component rounds its magnitude half down, a positive one
    // half up (the smallest k with k + 1/2 > c).
    const auto nearest = [&](std::int64_t sign, std::uint64_t numerator) -> std::int64_t {
        if (sign > 0) {
            return -roundedSteps(numerator, lengthSquared, 1, oblique);
        }
        return sign < 0 ? roundedSteps(numerator, lengthSquared, 1, true) : 0;
    };
    return {away, {nearest(vxSign, xNumerator), nearest(vySign, yNumerator)}};
}

namespace {

// Up to three column ranges [first, end) of one row, painted as their union so that each pixel gets
// the operation once.
class RowSpans {
  public:
    // Keeps the ranges ordered by their first column.
    void add(std::int64_t first, std::int64_t end) {
        if (first >= end || count_ == spans_.size()) {
            return;
        }
        std::size_t i = count_++;
        for (; i > 0 && spans_[i - 1].first > first; --i) {
            spans_[i] = spans_[i - 1];
        }
        spans_[i] = {first, end};
    }
    void paint(Surface& surface, std::int64_t y, Color color, RasterOp op) const {
        std::size_t i = 0;
        while (i < count_) {
            auto [first, end] = spans_[i++];
            while (i < count_ && spans_[i].first <= end) {
                end = std::max(end, spans_[i++].second);
            }
            paintVisibleSpan(surface, y, first, end, color, op);
        }
    }

  private:
    std::array<std::pair<std::int64_t, std::int64_t>, 3> spans_{};
    std::size_t count_ = 0;
};

}  // namespace

void drawWideLine(Surface& surface, int fromX, int fromY, int toX, int toY, int width, Color color,
                  RasterOp op) {
    if (surface.height() == 0 || surface.width() == 0) {
        return;
    }
    const std::vector<StampRow> stamp = roundStamp(width);
    const std::int64_t dx = std::int64_t{toX} - fromX;
    const std::int64_t dy = std::int64_t{toY} - fromY;
    std::optional<std::array<Point, 4>> band;
    std::array<EdgeWalk, 4> edges{};
    std::int64_t top = std::min(fromY, toY) + stamp.front().dy;
    std::int64_t bottom = std::max(fromY, toY) + stamp.back().dy + 1;
    if (dx != 0 || dy != 0) {
        const auto [side, other] = bandOffsets(dx, dy, width);
        band = std::array<Point, 4>{Point{fromX + side.x, fromY + side.y}, Point{toX + side.x, toY + side.y},
                                    Point{toX + other.x, toY + other.y},
                                    Point{fromX + other.x, fromY + other.y}};
        for (const Point& corner : *band) {
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
    }
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, surface.height());
    if (band) {
        for (std::size_t i = 0; i < band->size(); ++i) {
            edges[i] = EdgeWalk((*band)[i], (*band)[(i + 1) % band->size()], top);
        }
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        const auto [first, end] = rowCrossings(edges, y);
        const auto dotRow = [&](const Point& tip) -> const StampRow* {
            const std::int64_t row = y - tip.y - stamp.front().dy;
            return row >= 0 && row < static_cast<std::int64_t>(stamp.size())
                       ? &stamp[static_cast<std::size_t>(row)]
                       : nullptr;
        };
        const Point tips[] = {{fromX, fromY}, {toX, toY}};
        const StampRow* dots[] = {dotRow(tips[0]), dotRow(tips[1])};
        if (dots[0] == nullptr && dots[1] == nullptr) {
            // Most rows of a long line: the band alone.
            if (first < end) {
                paintVisibleSpan(surface, y, first, end, color, op);
            }
            continue;
        }
        RowSpans spans;
        spans.add(first, end);
        for (std::size_t i = 0; i < 2; ++i) {
            if (dots[i] != nullptr) {
                spans.add(tips[i].x + dots[i]->left, tips[i].x + dots[i]->right + 1);
            }
        }
        spans.paint(surface, y, color, op);
    }
}

}  // namespace modlab::gdi::raster
