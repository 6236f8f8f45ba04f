// Lines and ellipses over a surface. Coordinates may be any ints: the arithmetic is done in 64 and 128
// bits, every one-pixel line is clipped before it is walked, and wide lines and ellipses are computed
// row by row in closed form over the visible rows, so the work never depends on how far a figure
// reaches beyond the surface.
#include "gdi/rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace modlab::gdi {

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Divisions rounding toward minus and plus infinity; the divisor is positive.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}
std::int64_t ceilDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value > 0) ? quotient + 1 : quotient;
}

// The largest r with r * r <= value.
std::uint64_t isqrt(UInt128 value) {
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    const double estimate = std::sqrt(static_cast<double>(value));
    std::uint64_t root = estimate >= 18446744073709551615.0 ? largest : static_cast<std::uint64_t>(estimate);
    // Newton steps from above, then the last unit up: the estimate is off by a relative 2^-52 at most.
    while (UInt128{root} * root > value) {
        root = static_cast<std::uint64_t>((UInt128{root} + value / root) / 2);
    }
    while (root < largest && UInt128{root + 1} * (root + 1) <= value) {
        ++root;
    }
    return root;
}

// A half-open rectangle of pixel positions.
struct ClipRect {
    std::int64_t left, top, right, bottom;
};

// Calls plot(x, y) for the pixels of the one-pixel line from (x0, y0) towards (x1, y1), end excluded,
// that lie inside `clip`, in order from the start. Along the major axis, step i (0 <= i < n) moves
// the minor coordinate by k(i) = floor((2 i a + h) / (2 n)) (a: the minor extent), that is i a / n
// rounded to the nearest integer; this is Bresenham's line. A half rounds toward the smaller minor
// coordinate whichever way the line runs (h = n - 1 when the minor coordinate grows, n when it
// shrinks), as the system's GDI draws it. Since k is monotone, the steps inside the clip form one
// range, found in closed form before walking it.
template <typename Plot>
void walkLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, const ClipRect& clip,
              Plot plot) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    if (dx == 0 && dy == 0) {
        return;
    }
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t a = xMajor ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t half = minorStep > 0 ? n - 1 : n;
    const std::int64_t u0 = xMajor ? x0 : y0;
    const std::int64_t v0 = xMajor ? y0 : x0;
    const std::int64_t uLow = xMajor ? clip.left : clip.top;
    const std::int64_t uHigh = xMajor ? clip.right : clip.bottom;
    const std::int64_t vLow = xMajor ? clip.top : clip.left;
    const std::int64_t vHigh = xMajor ? clip.bottom : clip.right;

    std::int64_t first = 0;
    std::int64_t last = n;
    const auto keep = [&](std::int64_t low, std::int64_t high) {
        first = std::max(first, low);
        last = std::min(last, high);
    };
    // Steps whose major coordinate lies in [uLow, uHigh).
    if (majorStep > 0) {
        keep(uLow - u0, uHigh - u0);
    } else {
        keep(u0 - uHigh + 1, u0 - uLow + 1);
    }
    // Steps whose minor offset k lies in [kLow, kHigh).
    const std::int64_t kLow = minorStep > 0 ? vLow - v0 : v0 - vHigh + 1;
    const std::int64_t kHigh = minorStep > 0 ? vHigh - v0 : v0 - vLow + 1;
    const auto firstStepReaching = [&](std::int64_t target) -> std::int64_t {
        if (target <= 0) {
            return 0;
        }
        if (a == 0) {
            return n;
        }
        // k(i) >= target  <=>  i >= (2 n target - h) / (2 a); the numerator is positive here.
        const Int128 numerator = Int128{2} * n * target - half;
        const Int128 step = (numerator + 2 * a - 1) / (2 * a);
        return step > n ? n : static_cast<std::int64_t>(step);
    };
    keep(firstStepReaching(kLow), firstStepReaching(kHigh));
    if (first >= last) {
        return;
    }

    const Int128 start = Int128{2} * first * a + half;
    std::int64_t remainder = static_cast<std::int64_t>(start % (2 * n));
    std::int64_t u = u0 + majorStep * first;
    std::int64_t v = v0 + minorStep * static_cast<std::int64_t>(start / (2 * n));
    // One loop per major axis, so the walk itself does not branch on it.
    const auto walk = [&](auto plotMajorMinor) {
        for (std::int64_t i = first; i < last; ++i) {
            plotMajorMinor(u, v);
            u += majorStep;
            remainder += 2 * a;
            if (remainder >= 2 * n) {
                remainder -= 2 * n;
                v += minorStep;
            }
        }
    };
    if (xMajor) {
        walk([&](std::int64_t major, std::int64_t minor) { plot(major, minor); });
    } else {
        walk([&](std::int64_t major, std::int64_t minor) { plot(minor, major); });
    }
}

// One row of a round pen dot: offsets [left, right] at row offset dy from the stamp's pixel.
struct StampRow {
    std::int64_t dy, left, right;
};

// The pixels whose centres lie within (width - 1/2) / 2 of the stamp's centre, the dot the system's
// GDI draws for a zero-length line (checked for widths up to 7). An odd width centres the disc on the
// pixel; an even one on its upper-left corner, so that it covers exactly `width` rows and columns. In
// doubled offsets e the test is ex^2 + ey^2 <= (width - 1/2)^2, that is <= width^2 - width for
// integers. Every row contains the pixel's own column (and the one left of it for even widths).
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

// The walk is clipped to the surface, so its pixels are written directly: long traces of short
// segments are the programs' commonest drawing.
void drawThinLine(Surface& surface, int fromX, int fromY, int toX, int toY, Color color, RasterOp op) {
    const ClipRect clip{0, 0, surface.width(), surface.height()};
    Color* const pixels = surface.pixels().data();
    const std::int64_t stride = surface.width();
    if (op == RasterOp::CopyPen) {
        walkLine(fromX, fromY, toX, toY, clip,
                 [&](std::int64_t x, std::int64_t y) { pixels[y * stride + x] = color; });
    } else {
        walkLine(fromX, fromY, toX, toY, clip, [&](std::int64_t x, std::int64_t y) {
            Color& pixel = pixels[y * stride + x];
            pixel = ~(color ^ pixel) & 0x00FFFFFF;
        });
    }
}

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

// A point of the plane with integer coordinates.
struct Point {
    std::int64_t x, y;
};

// The two sides of a wide line's band: the offsets from the segment's end points to the corners of
// the parallelogram it fills. The half-width vector v = (dy, -dx) * width / (2 length), taken with
// v.x > 0 (v.y > 0 for a horizontal line), gives one side rounded away from zero, per component, and
// the other side at -v rounded to the nearest integer with halves going up. This is the band the
// system's GDI fills (fitted on lines of widths 2 to 6 in every direction). Off the axes, a component
// that is exactly an integer or a half (width 5 along a 3:4 slope is the only case up to width 6)
// rounds as if it were a little larger in magnitude, as the system does.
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
            paintSpan(surface, y, first, end, color, op);
        }
    }

  private:
    std::array<std::pair<std::int64_t, std::int64_t>, 3> spans_{};
    std::size_t count_ = 0;
};

// One edge of a convex polygon with integer corners, filled by pixel centres with the left and top
// edges inside and the right and bottom ones outside: the edge counts on rows [top, bottom) and
// crosses row y at x = a.x + (y - a.y) run / height, rounded up. Walked row by row from `firstRow`
// with one division at the start, so a long edge costs an addition per row.
class EdgeWalk {
  public:
    EdgeWalk() = default;  // counts on no row
    EdgeWalk(Point a, Point b, std::int64_t firstRow) {
        if (a.y > b.y) {
            std::swap(a, b);
        }
        row_ = std::max(firstRow, a.y);
        end_ = b.y;
        if (row_ >= end_) {
            return;
        }
        height_ = b.y - a.y;
        const std::int64_t run = b.x - a.x;
        runQuotient_ = floorDiv(run, height_);
        runRemainder_ = run - runQuotient_ * height_;
        // ceil(n / h) = floor((n + h - 1) / h), kept as quotient and remainder of n + h - 1.
        const Int128 start = Int128{row_ - a.y} * run + height_ - 1;
        Int128 quotient = start / height_;
        Int128 remainder = start % height_;
        if (remainder < 0) {
            remainder += height_;
            --quotient;
        }
        x_ = a.x + static_cast<std::int64_t>(quotient);
        remainder_ = static_cast<std::int64_t>(remainder);
    }

    // The crossing on row y, the rows visited one after another; nullopt where the edge does not count.
    std::optional<std::int64_t> crossing(std::int64_t y) {
        if (y != row_ || row_ >= end_) {
            return std::nullopt;
        }
        const std::int64_t x = x_;
        ++row_;
        x_ += runQuotient_;
        remainder_ += runRemainder_;
        if (remainder_ >= height_) {
            remainder_ -= height_;
            ++x_;
        }
        return x;
    }

  private:
    std::int64_t row_ = 0, end_ = 0, height_ = 1;
    std::int64_t runQuotient_ = 0, runRemainder_ = 0;
    std::int64_t x_ = 0, remainder_ = 0;
};

// Where row y crosses the edges of a convex polygon walked together: [first, end) with first < end when
// two edges cross the row, first >= end when none does. Forced inline: as a call it cost wide lines
// about a tenth more instructions.
[[gnu::always_inline]] inline std::pair<std::int64_t, std::int64_t> rowCrossings(
    std::array<EdgeWalk, 4>& edges, std::int64_t y) {
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t end = std::numeric_limits<std::int64_t>::min();
    for (EdgeWalk& edge : edges) {
        if (const auto x = edge.crossing(y)) {
            first = std::min(first, *x);
            end = std::max(end, *x);
        }
    }
    return {first, end};
}

// A wide line is the parallelogram of its band (see bandOffsets) joined with the round dot of the
// pen at each end point; a zero-length line is the dot alone. Each row's spans are gathered first and
// painted as one union.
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
                paintSpan(surface, y, first, end, color, op);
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
    EllipseRegion(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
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

    std::int64_t top() const { return top_; }
    std::int64_t bottom() const { return bottom_; }
    // A box of one pixel: the region is that pixel, which a one-pixel pen does not draw.
    bool isPoint() const { return a_ == 0 && b_ == 0; }

    // Works out the rows [first, end) once, so that asking for them again only looks them up: drawing
    // asks for each row several times.
    void keepRows(std::int64_t first, std::int64_t end) {
        kept_.clear();
        keptFirst_ = std::max(first, top_);
        for (std::int64_t y = keptFirst_; y < std::min(end, bottom_); ++y) {
            kept_.push_back(computeSpan(y));
        }
    }

    // The columns of row y; nullopt when the row holds no pixel.
    std::optional<Span> span(std::int64_t y) const {
        if (y >= keptFirst_ && y - keptFirst_ < static_cast<std::int64_t>(kept_.size())) {
            return kept_[static_cast<std::size_t>(y - keptFirst_)];
        }
        return computeSpan(y);
    }

  private:
    // The largest value <= x with the parity of A, the parity every X of the walk has.
    std::int64_t withParity(std::int64_t x) const {
        return (x - static_cast<std::int64_t>(a_)) % 2 != 0 ? x - 1 : x;
    }
    std::int64_t innermost() const { return static_cast<std::int64_t>(a_ % 2); }

    // X of the walk's steep part in row Y, or -1 when even X = 1 fails there.
    std::int64_t steepReach(std::uint64_t y) const {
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
    std::int64_t flatReach(std::uint64_t y) const {
        const UInt128 bSquared = UInt128{b_} * b_;
        const UInt128 rise = UInt128{y - 1} * (y - 1) + 1;
        if (rise > bSquared) {
            return -1;
        }
        return withParity(static_cast<std::int64_t>(isqrt(UInt128{a_} * a_ * (bSquared - rise) / bSquared)));
    }

    // Whether the steep part ends at row Y: the walk left the quadrant, reached the top, the curve
    // turned flat, or the next row would need more than one step in.
    bool turnsAt(std::uint64_t y) const {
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
    void findTurn() {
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

    std::optional<Span> computeSpan(std::int64_t y) const {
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
Span interiorOf(const EllipseRegion& region, std::int64_t y, Span row) {
    const auto above = region.span(y - 1);
    const auto below = region.span(y + 1);
    if (!above || !below) {
        return {row.first, row.first - 1};
    }
    return {std::max({row.first + 1, above->first, below->first}),
            std::min({row.last - 1, above->last, below->last})};
}

// A small figure of pixels placed at a point: rows of inclusive column offsets, one row per dy from
// the first to the last (a row may be empty, left > right).
class PenShape {
  public:
    explicit PenShape(std::vector<StampRow> rows) : rows_(std::move(rows)) {}

    std::int64_t firstRow() const { return rows_.front().dy; }
    std::int64_t lastRow() const { return rows_.back().dy; }
    // Adds the shape's row at offset dy, placed at column x, stretched over `run` more columns.
    void addRow(std::int64_t dy, std::int64_t x, std::int64_t run,
                std::vector<std::pair<std::int64_t, std::int64_t>>& spans) const {
        if (dy < firstRow() || dy > lastRow()) {
            return;
        }
        const StampRow& row = rows_[static_cast<std::size_t>(dy - firstRow())];
        if (row.left <= row.right) {
            spans.emplace_back(x + row.left, x + run + row.right + 1);
        }
    }

  private:
    std::vector<StampRow> rows_;
};

// The band of the wide line from (0, 0) to (dx, dy) (see bandOffsets), without its end dots.
PenShape unitBand(std::int64_t dx, std::int64_t dy, int width) {
    const auto [side, other] = bandOffsets(dx, dy, width);
    const std::array<Point, 4> corners{Point{side.x, side.y}, Point{dx + side.x, dy + side.y},
                                       Point{dx + other.x, dy + other.y}, Point{other.x, other.y}};
    std::int64_t top = corners[0].y;
    std::int64_t bottom = corners[0].y;
    for (const Point& corner : corners) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    std::array<EdgeWalk, 4> edges{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        edges[i] = EdgeWalk(corners[i], corners[(i + 1) % corners.size()], top);
    }
    std::vector<StampRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(bottom, top + 1) - top));
    for (std::int64_t y = top; y < std::max(bottom, top + 1); ++y) {
        const auto [first, end] = rowCrossings(edges, y);
        const bool covered = first < end;
        rows.push_back({y, covered ? first : 1, covered ? end - 1 : 0});
    }
    return PenShape(std::move(rows));
}

// The outline of an ellipse drawn with a wide pen: the region's border walked as a closed path of
// unit steps between neighbouring pixels, each step drawn as a wide line (its band and the pen's dot
// at both ends), as the system's GDI draws it. Along a row the path runs over each border run; from
// one row to the next it takes the single step joining them on the left and on the right.
class EllipseStroke {
  public:
    EllipseStroke(const EllipseRegion& region, int width)
        : region_(region),
          dot_(roundStamp(width)),
          alongRow_(unitBand(1, 0, width)),
          steps_{unitBand(-1, 1, width), unitBand(0, 1, width), unitBand(1, 1, width)} {
        reachAbove_ = -dot_.firstRow();
        reachBelow_ = dot_.lastRow();
        for (const PenShape* shape : {&alongRow_, &steps_[0], &steps_[1], &steps_[2]}) {
            reachAbove_ = std::max(reachAbove_, -shape->firstRow());
            reachBelow_ = std::max(reachBelow_, shape->lastRow());
        }
    }

    // How many rows above or below its pixel the stroke of a border pixel may reach.
    std::int64_t reach() const { return std::max(reachAbove_, reachBelow_); }
    // The rows the stroke may cover.
    std::int64_t top() const { return region_.top() - reachAbove_; }
    std::int64_t bottom() const { return region_.bottom() + reachBelow_; }

    // The column ranges [first, end) of row y, unmerged. Border rows are visited nearest first, and as
    // soon as one range covers all of [visibleLeft, visibleRight) that range alone is returned: the
    // rest cannot change what is seen, and with a pen far wider than the surface this keeps a row's
    // cost from growing with the pen's width.
    void row(std::int64_t y, std::int64_t visibleLeft, std::int64_t visibleRight,
             std::vector<std::pair<std::int64_t, std::int64_t>>& spans) const {
        spans.clear();
        const std::int64_t firstSource = std::max(y - reachBelow_, region_.top());
        const std::int64_t lastSource = std::min(y + reachAbove_, region_.bottom() - 1);
        const std::int64_t farthest = std::max(y - firstSource, lastSource - y);
        for (std::int64_t distance = 0; distance <= farthest; ++distance) {
            const std::array<std::int64_t, 2> sources{y - distance, y + distance};
            for (std::size_t i = 0; i < (distance == 0 ? 1 : 2); ++i) {
                if (sources[i] < firstSource || sources[i] > lastSource) {
                    continue;
                }
                const std::size_t before = spans.size();
                addSource(sources[i], y - sources[i], spans);
                for (std::size_t added = before; added < spans.size(); ++added) {
                    if (spans[added].first <= visibleLeft && spans[added].second >= visibleRight) {
                        spans = {spans[added]};
                        return;
                    }
                }
            }
        }
    }

  private:
    // The ranges that the stroke of border row `source` adds to the row dy below it.
    void addSource(std::int64_t source, std::int64_t dy,
                   std::vector<std::pair<std::int64_t, std::int64_t>>& spans) const {
        const auto span = region_.span(source);
        if (!span) {
            return;
        }
        const Span interior = interiorOf(region_, source, *span);
        const auto addRun = [&](std::int64_t first, std::int64_t last) {
            dot_.addRow(dy, first, last - first, spans);
            if (last > first) {
                alongRow_.addRow(dy, first, last - first - 1, spans);
            }
        };
        if (interior.first > interior.last) {
            addRun(span->first, span->last);
        } else {
            addRun(span->first, interior.first - 1);
            addRun(interior.last + 1, span->last);
        }
        if (const auto next = region_.span(source + 1)) {
            // Left: outwards the step leaves the row's first pixel, inwards it reaches the next's.
            const std::int64_t left = next->first <= span->first ? span->first : next->first - 1;
            const std::int64_t leftNext =
                next->first <= span->first ? std::max(next->first, span->first - 1) : next->first;
            stepFrom(left, leftNext - left, dy, spans);
            const std::int64_t right = next->last >= span->last ? span->last : next->last + 1;
            const std::int64_t rightNext =
                next->last >= span->last ? std::min(next->last, span->last + 1) : next->last;
            stepFrom(right, rightNext - right, dy, spans);
        }
    }

    void stepFrom(std::int64_t x, std::int64_t dx, std::int64_t dy,
                  std::vector<std::pair<std::int64_t, std::int64_t>>& spans) const {
        steps_[static_cast<std::size_t>(dx + 1)].addRow(dy, x, 0, spans);
    }

    const EllipseRegion& region_;
    PenShape dot_;
    PenShape alongRow_;
    std::array<PenShape, 3> steps_;  // one row down and one column left, straight, right
    std::int64_t reachAbove_ = 0, reachBelow_ = 0;
};

// Merges column ranges [first, end) in place into sorted, disjoint ranges clipped to [0, width). Few
// ranges are sorted; many (a wide pen has several per border row within its reach) are counted by their
// first column in `furthestEnd`, which keeps a row's cost linear in its ranges and the width.
void mergeSpans(std::vector<std::pair<std::int64_t, std::int64_t>>& spans, std::int64_t width,
                std::vector<std::int64_t>& furthestEnd) {
    constexpr std::size_t fewRanges = 64;
    if (spans.size() <= fewRanges) {
        std::sort(spans.begin(), spans.end());
        std::size_t kept = 0;
        for (auto [first, end] : spans) {
            first = std::max<std::int64_t>(first, 0);
            end = std::min(end, width);
            if (first >= end) {
                continue;
            }
            if (kept > 0 && first <= spans[kept - 1].second) {
                spans[kept - 1].second = std::max(spans[kept - 1].second, end);
            } else {
                spans[kept++] = {first, end};
            }
        }
        spans.resize(kept);
        return;
    }
    furthestEnd.assign(static_cast<std::size_t>(width), 0);
    for (const auto& [first, end] : spans) {
        const std::int64_t clippedFirst = std::max<std::int64_t>(first, 0);
        const std::int64_t clippedEnd = std::min(end, width);
        if (clippedFirst < clippedEnd) {
            std::int64_t& furthest = furthestEnd[static_cast<std::size_t>(clippedFirst)];
            furthest = std::max(furthest, clippedEnd);
        }
    }
    spans.clear();
    for (std::int64_t x = 0; x < width;) {
        std::int64_t end = furthestEnd[static_cast<std::size_t>(x)];
        if (end <= x) {
            ++x;
            continue;
        }
        const std::int64_t first = x;
        while (x < end) {
            end = std::max(end, furthestEnd[static_cast<std::size_t>(x)]);
            ++x;
        }
        spans.emplace_back(first, end);
    }
}

}  // namespace

void paintSpan(Surface& surface, std::int64_t y, std::int64_t left, std::int64_t right, Color color,
               RasterOp op) {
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

void drawLine(Surface& surface, int fromX, int fromY, int toX, int toY, int width, Color color, RasterOp op) {
    if (width <= 1) {
        drawThinLine(surface, fromX, fromY, toX, toY, color, op);
    } else {
        drawWideLine(surface, fromX, fromY, toX, toY, std::min(width, maxPenWidth), color, op);
    }
}

void drawEllipse(Surface& surface, int left, int top, int right, int bottom, int penWidth, Color penColor,
                 std::optional<Color> fillColor, RasterOp op) {
    if (left == right || top == bottom || surface.width() == 0 || surface.height() == 0) {
        return;
    }
    EllipseRegion region(std::min(left, right), std::min(top, bottom), std::max(left, right),
                         std::max(top, bottom));
    const int pen = std::clamp(penWidth, 1, maxPenWidth);
    if (pen == 1) {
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
                paintSpan(surface, y, span->first, span->last + 1, penColor, op);
                continue;
            }
            paintSpan(surface, y, span->first, interior.first, penColor, op);
            paintSpan(surface, y, interior.last + 1, span->last + 1, penColor, op);
            if (fillColor) {
                paintSpan(surface, y, interior.first, interior.last + 1, *fillColor, op);
            }
        }
        return;
    }
    // A wide pen: the brush fills what the stroke leaves of the region.
    const EllipseStroke stroke(region, pen);
    // The stroke of a visible row starts at most its reach away; the border also looks one row further.
    region.keepRows(-stroke.reach() - 1, surface.height() + stroke.reach() + 1);
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    std::vector<std::int64_t> furthestEnd;
    const std::int64_t endRow = std::min<std::int64_t>(stroke.bottom(), surface.height());
    for (std::int64_t y = std::max<std::int64_t>(stroke.top(), 0); y < endRow; ++y) {
        stroke.row(y, 0, surface.width(), spans);
        mergeSpans(spans, surface.width(), furthestEnd);
        for (const auto& [first, end] : spans) {
            paintSpan(surface, y, first, end, penColor, op);
        }
        const auto span = region.span(y);
        if (!fillColor || !span) {
            continue;
        }
        std::int64_t next = span->first;
        for (const auto& [first, end] : spans) {
            paintSpan(surface, y, next, std::min(first, span->last + 1), *fillColor, op);
            next = std::max(next, end);
        }
        paintSpan(surface, y, next, span->last + 1, *fillColor, op);
    }
}

}  // namespace modlab::gdi
