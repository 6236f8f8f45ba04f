// Lines and ellipses over a surface. Coordinates may be any ints: the arithmetic is done in 64 and 128
// bits, every one-pixel line is clipped before it is walked, and wide lines and ellipses are computed
// row by row in closed form over the visible rows, so the work never depends on how far a figure
// reaches beyond the surface.
#include "gdi/rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <utility>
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
    // The row at offset dy; empty outside the shape.
    StampRow row(std::int64_t dy) const {
        if (dy < firstRow() || dy > lastRow()) {
            return {dy, 1, 0};
        }
        return rows_[static_cast<std::size_t>(dy - firstRow())];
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

// The covered columns of one row within a window of columns: disjoint ranges [first, end), sorted and
// at least one column apart. What lies outside the window is dropped as it is added.
class RowCoverage {
  public:
    using Range = std::pair<std::int64_t, std::int64_t>;

    void reset(std::int64_t left, std::int64_t right) {
        left_ = left;
        right_ = right;
        ranges_.clear();
    }
    std::int64_t left() const { return left_; }
    std::int64_t right() const { return right_; }
    const std::vector<Range>& ranges() const { return ranges_; }
    bool full() const {
        return left_ >= right_ || (ranges_.size() == 1 && ranges_[0] == Range{left_, right_});
    }

    // Adds [first, end); whether that covered a column that was not covered before.
    bool add(std::int64_t first, std::int64_t end) {
        first = std::max(first, left_);
        end = std::min(end, right_);
        if (first >= end) {
            return false;
        }
        // The first range that reaches `first`: every range from there that starts by `end` merges.
        auto merged = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                                       [](const Range& range, std::int64_t x) { return range.second < x; });
        if (merged != ranges_.end() && merged->first <= first && merged->second >= end) {
            return false;
        }
        auto past = merged;
        for (; past != ranges_.end() && past->first <= end; ++past) {
            first = std::min(first, past->first);
            end = std::max(end, past->second);
        }
        if (merged == past) {
            ranges_.insert(merged, {first, end});
        } else {
            *merged = {first, end};
            ranges_.erase(merged + 1, past);
        }
        return true;
    }

    // How many columns of [first, end) within the window are not covered.
    std::int64_t uncovered(std::int64_t first, std::int64_t end) const {
        first = std::max(first, left_);
        end = std::min(end, right_);
        if (first >= end) {
            return 0;
        }
        std::int64_t count = end - first;
        auto range = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                                      [](const Range& r, std::int64_t x) { return r.second <= x; });
        for (; range != ranges_.end() && range->first < end; ++range) {
            count -= std::min(end, range->second) - std::max(first, range->first);
        }
        return count;
    }

  private:
    std::int64_t left_ = 0, right_ = 0;
    std::vector<Range> ranges_;
};

// The outline of an ellipse drawn with a wide pen: the region's border walked as a closed path of
// unit steps between neighbouring pixels, each step drawn as a wide line (its band and the pen's dot
// at both ends), as the system's GDI draws it. Along a row the path runs over each border run; from
// one row to the next it takes the single step joining them on the left and on the right.
//
// A row of the stroke is the union of the pieces of every border row within the pen's reach, which
// with a wide pen are thousands, nearly all inside the union of a few. So the border rows sit in a
// tree that bounds, per node and per side of the ellipse, the columns its pieces can cover. A row starts
// from its own border row and those that shaped the previous row's ends, then opens, most promising
// first, only the nodes whose bound is not yet covered: the cost of a row follows the few border rows
// that shape it, not the pen's width. The result is exact, as a node is skipped only when its bound is.
class EllipseStroke {
  public:
    // Prepares the border rows whose stroke may reach the rows [firstVisible, endVisible).
    EllipseStroke(EllipseRegion& region, int width, std::int64_t firstVisible, std::int64_t endVisible)
        : shapes_{PenShape(roundStamp(width)), unitBand(1, 0, width), unitBand(-1, 1, width),
                  unitBand(0, 1, width), unitBand(1, 1, width)} {
        for (const PenShape& shape : shapes_) {
            reachAbove_ = std::max(reachAbove_, -shape.firstRow());
            reachBelow_ = std::max(reachBelow_, shape.lastRow());
        }
        top_ = region.top() - reachAbove_;
        bottom_ = region.bottom() + reachBelow_;
        // A border row looks one row further each way for its neighbours.
        region.keepRows(firstVisible - reachBelow_ - 1, endVisible + reachAbove_ + 1);
        firstSource_ = std::max(region.top(), firstVisible - reachBelow_);
        const std::int64_t endSource =
            std::max(firstSource_, std::min(region.bottom(), endVisible + reachAbove_));
        rows_.resize(static_cast<std::size_t>(endSource - firstSource_));
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            rows_[i] = borderRow(region, firstSource_ + static_cast<std::int64_t>(i));
        }
        // Only a pen that reaches more rows than a row adds directly needs the tree.
        if (reachAbove_ + reachBelow_ >= fewRows) {
            makeEnvelopes();
            makeTree();
        }
    }

    // The rows the stroke may cover.
    std::int64_t top() const { return top_; }
    std::int64_t bottom() const { return bottom_; }

    // Adds the columns of row y that the stroke covers to `covered` (reset to the visible columns).
    // Rows are asked for from top to bottom.
    void row(std::int64_t y, RowCoverage& covered) {
        const std::int64_t first = std::max<std::int64_t>(y - reachBelow_ - firstSource_, 0);
        const std::int64_t last = std::min(y + reachAbove_ - firstSource_, sourceCount() - 1);
        changes_.clear();
        if (first <= last) {
            openRows(y, first, last, covered);
        }
        // The next row starts from the border rows whose pieces reach the ends of this row's ranges
        // (ends at the window's edges need none).
        seeds_.clear();
        for (const Change& change : changes_) {
            const auto& ranges = covered.ranges();
            const auto range = std::prev(
                std::upper_bound(ranges.begin(), ranges.end(), change.first,
                                 [](std::int64_t x, const RowCoverage::Range& r) { return x < r.first; }));
            const bool reachesEnd = (change.first == range->first && change.first > covered.left()) ||
                                    (change.end == range->second && change.end < covered.right());
            if (reachesEnd && std::find(seeds_.begin(), seeds_.end(), change.source) == seeds_.end() &&
                seeds_.size() < maxSeeds) {
                seeds_.push_back(change.source);
            }
        }
    }

  private:
    enum Shape : std::uint8_t { dot, alongRow, stepDownLeft, stepDown, stepDownRight };
    // A pen shape placed at column x and stretched over `run` more columns.
    struct Piece {
        std::int64_t x, run;
        Shape shape;
    };
    // The pieces of a border row: those of its left side first, then those of its right side.
    struct BorderRow {
        std::array<Piece, 6> pieces;
        std::uint8_t count = 0, leftCount = 0;
    };
    // Per node and side, the least x and the greatest x + run of its pieces (least > greatest: none).
    struct NodeBounds {
        std::array<std::int64_t, 2> least, greatest;
    };
    // A tree node to open: its index and the border rows under it, indices [begin, end).
    struct Node {
        std::size_t index;
        std::int64_t begin, end;
    };
    // A range of columns a piece newly covered, and the border row it came from.
    struct Change {
        std::int64_t source, first, end;
    };
    static constexpr std::int64_t none = std::int64_t{1} << 60;
    static constexpr std::size_t maxSeeds = 16;
    static constexpr std::int64_t fewRows = 16;

    std::int64_t sourceCount() const { return static_cast<std::int64_t>(rows_.size()); }

    static BorderRow borderRow(const EllipseRegion& region, std::int64_t y) {
        BorderRow row;
        const auto span = region.span(y);
        if (!span) {
            return row;
        }
        const auto addRun = [&](std::int64_t first, std::int64_t last) {
            row.pieces[row.count++] = {first, last - first, dot};
            if (last > first) {
                row.pieces[row.count++] = {first, last - first - 1, alongRow};
            }
        };
        const auto addStep = [&](std::int64_t x, std::int64_t next) {
            row.pieces[row.count++] = {x, 0, static_cast<Shape>(stepDown + (next - x))};
        };
        const Span interior = interiorOf(region, y, *span);
        const auto next = region.span(y + 1);
        addRun(span->first, interior.first > interior.last ? span->last : interior.first - 1);
        if (next) {
            // Outwards the step leaves the row's first pixel, inwards it reaches the next's.
            const bool outwards = next->first <= span->first;
            addStep(outwards ? span->first : next->first - 1,
                    outwards ? std::max(next->first, span->first - 1) : next->first);
        }
        row.leftCount = row.count;
        if (interior.first <= interior.last) {
            addRun(interior.last + 1, span->last);
        }
        if (next) {
            const bool outwards = next->last >= span->last;
            addStep(outwards ? span->last : next->last + 1,
                    outwards ? std::min(next->last, span->last + 1) : next->last);
        }
        return row;
    }

    // For the rows d and more below a border row, and d and more above it, the least left and greatest
    // right offset of any shape: every row of a node lies at least as far as its nearest one, so these
    // bound them all.
    void makeEnvelopes() {
        const auto side = [&](std::int64_t reach, std::int64_t direction, std::vector<std::int64_t>& least,
                              std::vector<std::int64_t>& greatest) {
            least.assign(static_cast<std::size_t>(reach) + 2, none);
            greatest.assign(static_cast<std::size_t>(reach) + 2, -none);
            for (std::int64_t d = reach; d >= 0; --d) {
                const auto i = static_cast<std::size_t>(d);
                least[i] = least[i + 1];
                greatest[i] = greatest[i + 1];
                for (const PenShape& shape : shapes_) {
                    const StampRow row = shape.row(direction * d);
                    if (row.left <= row.right) {
                        least[i] = std::min(least[i], row.left);
                        greatest[i] = std::max(greatest[i], row.right);
                    }
                }
            }
        };
        side(reachBelow_, 1, leastBelow_, greatestBelow_);
        side(reachAbove_, -1, leastAbove_, greatestAbove_);
    }

    void makeTree() {
        leaves_ = std::bit_ceil(std::max<std::size_t>(rows_.size(), 1));
        tree_.assign(2 * leaves_, NodeBounds{{none, none}, {-none, -none}});
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const BorderRow& row = rows_[i];
            NodeBounds& leaf = tree_[leaves_ + i];
            for (std::uint8_t p = 0; p < row.count; ++p) {
                const std::size_t side = p < row.leftCount ? 0 : 1;
                leaf.least[side] = std::min(leaf.least[side], row.pieces[p].x);
                leaf.greatest[side] = std::max(leaf.greatest[side], row.pieces[p].x + row.pieces[p].run);
            }
        }
        for (std::size_t node = leaves_ - 1; node >= 1; --node) {
            for (std::size_t side = 0; side < 2; ++side) {
                tree_[node].least[side] =
                    std::min(tree_[2 * node].least[side], tree_[2 * node + 1].least[side]);
                tree_[node].greatest[side] =
                    std::max(tree_[2 * node].greatest[side], tree_[2 * node + 1].greatest[side]);
            }
        }
    }

    // Adds the pieces of border row `index` (those of the chosen sides) to row y.
    void addRow(std::int64_t y, std::int64_t index, std::array<bool, 2> sides, RowCoverage& covered) {
        const BorderRow& row = rows_[static_cast<std::size_t>(index)];
        const std::int64_t source = firstSource_ + index;
        for (std::uint8_t p = 0; p < row.count; ++p) {
            if (!sides[p < row.leftCount ? 0 : 1]) {
                continue;
            }
            const Piece& piece = row.pieces[p];
            const StampRow offsets = shapes_[piece.shape].row(y - source);
            if (offsets.left > offsets.right) {
                continue;
            }
            const std::int64_t first = piece.x + offsets.left;
            const std::int64_t end = piece.x + piece.run + offsets.right + 1;
            // Only a stroke with a tree starts rows from seeds, so only it records what shaped a row.
            if (covered.add(first, end) && !tree_.empty()) {
                changes_.push_back({source, std::max(first, covered.left()), std::min(end, covered.right())});
            }
        }
    }

    // How many columns the pieces of a node's border rows [begin, end) (indices within reach of row y)
    // may cover beyond what is covered, per side: 0 when the node can add nothing there.
    std::array<std::int64_t, 2> uncoveredBy(std::int64_t y, std::size_t node, std::int64_t begin,
                                            std::int64_t end, const RowCoverage& covered) const {
        // The pen's envelope over the offsets dy = y - source of the node's rows.
        const std::int64_t nearestBelow = y - (firstSource_ + end - 1);
        const std::int64_t nearestAbove = firstSource_ + begin - y;
        std::int64_t least = std::min(leastBelow_[0], leastAbove_[0]);
        std::int64_t greatest = std::max(greatestBelow_[0], greatestAbove_[0]);
        if (nearestBelow > 0) {
            least = leastBelow_[static_cast<std::size_t>(nearestBelow)];
            greatest = greatestBelow_[static_cast<std::size_t>(nearestBelow)];
        } else if (nearestAbove > 0) {
            least = leastAbove_[static_cast<std::size_t>(nearestAbove)];
            greatest = greatestAbove_[static_cast<std::size_t>(nearestAbove)];
        }
        const NodeBounds& bounds = tree_[node];
        std::array<std::int64_t, 2> uncovered{};
        for (std::size_t side = 0; side < 2; ++side) {
            if (bounds.least[side] <= bounds.greatest[side]) {
                uncovered[side] =
                    covered.uncovered(bounds.least[side] + least, bounds.greatest[side] + greatest + 1);
            }
        }
        return uncovered;
    }

    // Adds the pieces of the border rows [first, last] (indices) to row y: the row's own border row and
    // the seeds first, then, depth first, every tree node whose bound is not yet covered, the child that
    // may cover more first. That leads straight to the border rows that shape the row's ends, after
    // which most other nodes are found covered.
    void openRows(std::int64_t y, std::int64_t first, std::int64_t last, RowCoverage& covered) {
        // A pen of a few pixels reaches a few border rows: adding them all costs less than the tree.
        if (last - first < fewRows) {
            for (std::int64_t index = first; index <= last; ++index) {
                addRow(y, index, {true, true}, covered);
            }
            return;
        }
        const std::int64_t own = std::clamp(y - firstSource_, first, last);
        addRow(y, own, {true, true}, covered);
        for (const std::int64_t source : seeds_) {
            const std::int64_t index = source - firstSource_;
            if (index >= first && index <= last && index != own) {
                addRow(y, index, {true, true}, covered);
            }
        }
        stack_.clear();
        stack_.push_back({1, 0, static_cast<std::int64_t>(leaves_)});
        while (!stack_.empty() && !covered.full()) {
            const Node node = stack_.back();
            stack_.pop_back();
            const std::int64_t begin = std::max(node.begin, first);
            const std::int64_t end = std::min(node.end, last + 1);
            if (begin >= end) {
                continue;
            }
            const auto uncovered = uncoveredBy(y, node.index, begin, end, covered);
            if (uncovered[0] == 0 && uncovered[1] == 0) {
                continue;
            }
            if (node.index >= leaves_) {
                addRow(y, node.begin, {uncovered[0] > 0, uncovered[1] > 0}, covered);
                continue;
            }
            const std::int64_t middle = node.begin + (node.end - node.begin) / 2;
            Node opened{2 * node.index, node.begin, middle};
            Node other{2 * node.index + 1, middle, node.end};
            const auto promise = [&](const Node& child) -> std::int64_t {
                const std::int64_t childBegin = std::max(child.begin, first);
                const std::int64_t childEnd = std::min(child.end, last + 1);
                if (childBegin >= childEnd) {
                    return -1;
                }
                const auto amounts = uncoveredBy(y, child.index, childBegin, childEnd, covered);
                return amounts[0] + amounts[1];
            };
            if (promise(other) > promise(opened)) {
                std::swap(opened, other);
            }
            stack_.push_back(other);
            stack_.push_back(opened);
        }
    }

    std::array<PenShape, 5> shapes_;
    std::int64_t reachAbove_ = 0, reachBelow_ = 0;
    std::int64_t top_ = 0, bottom_ = 0;
    std::int64_t firstSource_ = 0;
    std::vector<BorderRow> rows_;
    std::vector<std::int64_t> leastBelow_, greatestBelow_, leastAbove_, greatestAbove_;
    std::size_t leaves_ = 1;
    std::vector<NodeBounds> tree_;
    std::vector<std::int64_t> seeds_;
    std::vector<Change> changes_;
    std::vector<Node> stack_;
};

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
    EllipseStroke stroke(region, pen, 0, surface.height());
    RowCoverage covered;
    const std::int64_t endRow = std::min<std::int64_t>(stroke.bottom(), surface.height());
    for (std::int64_t y = std::max<std::int64_t>(stroke.top(), 0); y < endRow; ++y) {
        covered.reset(0, surface.width());
        stroke.row(y, covered);
        for (const auto& [first, end] : covered.ranges()) {
            paintSpan(surface, y, first, end, penColor, op);
        }
        const auto span = region.span(y);
        if (!fillColor || !span) {
            continue;
        }
        std::int64_t next = span->first;
        for (const auto& [first, end] : covered.ranges()) {
            paintSpan(surface, y, next, std::min(first, span->last + 1), *fillColor, op);
            next = std::max(next, end);
        }
        paintSpan(surface, y, next, span->last + 1, *fillColor, op);
    }
}

}  // namespace modlab::gdi
