// Lines and ellipses over a surface. Coordinates may be any ints: the arithmetic is done in 64 and 128
// bits, every line is clipped before it is walked, and ellipses are computed row by row in closed form,
// so the work never depends on how far a figure reaches beyond the surface.
#include "gdi/rasterizer.h"

#include <algorithm>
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

// One row of a round pen stamp: offsets [left, right] at row offset dy from the stamp's pixel.
struct StampRow {
    std::int64_t dy, left, right;
};

// The pixels whose centres lie within (width - 1/2) / 2 of the stamp's centre, the dot the system's
// GDI draws for a zero-length line (checked for widths up to 7). An odd width centres the disc on the
// pixel; an even one on its upper-left corner, so that it covers exactly `width` rows and columns. In
// doubled offsets e the test is ex^2 + ey^2 <= (width - 1/2)^2, that is <= width^2 - width for
// integers. Every row contains the pixel's own column (and the one left of it for even widths), so
// stamps of neighbouring line pixels always join.
std::vector<StampRow> roundStamp(int width) {
    const std::int64_t offset = width % 2 == 0 ? 1 : 0;
    const std::int64_t doubledRadiusSquared = std::int64_t{width} * width - width;
    std::vector<StampRow> rows;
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

// Stamps are gathered as one span per row (the union of overlapping, touching intervals along a
// connected line is itself an interval), so each pixel gets the operation once. The thin line is
// walked first into its column range per row; a row's span is then the union, over the stamp's rows,
// of the line's range on the row that stamp row comes from widened by that stamp row's half-widths.
// That is the same union as stamping pixel by pixel, with one update per line pixel.
void drawWideLine(Surface& surface, int fromX, int fromY, int toX, int toY, int width, Color color,
                  RasterOp op) {
    const int height = surface.height();
    if (height == 0 || surface.width() == 0) {
        return;
    }
    const std::vector<StampRow> stamp = roundStamp(width);
    const std::int64_t reach = width / 2 + 1;
    // Spans only for the rows the line can reach on the surface.
    const std::int64_t rowFirst =
        std::clamp<std::int64_t>(std::int64_t{std::min(fromY, toY)} - reach, 0, height);
    const std::int64_t rowEnd =
        std::clamp<std::int64_t>(std::int64_t{std::max(fromY, toY)} + reach + 1, 0, height);
    if (rowFirst >= rowEnd) {
        return;
    }
    // The line's rows whose stamps reach [rowFirst, rowEnd).
    const std::int64_t stampTop = stamp.front().dy;
    const std::int64_t lineFirst = rowFirst - stamp.back().dy;
    const std::int64_t lineEnd = rowEnd - stampTop;
    const ClipRect nearSurface{-reach, lineFirst, surface.width() + reach, lineEnd};

    constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();
    using Range = std::pair<std::int64_t, std::int64_t>;
    std::vector<Range> lineRows(static_cast<std::size_t>(lineEnd - lineFirst), {none, -none});
    const auto addLinePixel = [&](std::int64_t x, std::int64_t y) {
        Range& range = lineRows[static_cast<std::size_t>(y - lineFirst)];
        range.first = std::min(range.first, x);
        range.second = std::max(range.second, x);
    };
    walkLine(fromX, fromY, toX, toY, nearSurface, addLinePixel);
    // A wide line reaches over its end point: the end pixel is stamped too, and a zero-length line
    // is a single dot.
    if (toX >= nearSurface.left && toX < nearSurface.right && toY >= nearSurface.top &&
        toY < nearSurface.bottom) {
        addLinePixel(toX, toY);
    }

    for (std::int64_t y = rowFirst; y < rowEnd; ++y) {
        Range span{none, -none};
        for (const StampRow& row : stamp) {
            const Range& line = lineRows[static_cast<std::size_t>(y - row.dy - lineFirst)];
            if (line.first <= line.second) {
                span.first = std::min(span.first, line.first + row.left);
                span.second = std::max(span.second, line.second + row.right);
            }
        }
        if (span.first <= span.second) {
            paintSpan(surface, y, span.first, span.second + 1, color, op);
        }
    }
}

// The pixels of the ellipse inscribed in a box, row by row: those whose centres lie inside it. In
// doubled coordinates relative to the box centre, X = 2x + 1 - (left + right) and likewise Y, the
// test is X^2 B^2 <= A^2 (B^2 - Y^2) with A, B the box's sides; both sides fit 128 bits unsigned.
class EllipseRows {
  public:
    EllipseRows(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom) {}

    // The inclusive column range of row y; nullopt when the row holds no pixel.
    std::optional<std::pair<std::int64_t, std::int64_t>> span(std::int64_t y) const {
        if (y < top_ || y >= bottom_) {
            return std::nullopt;
        }
        const auto a = static_cast<std::uint64_t>(right_ - left_);
        const auto b = static_cast<std::uint64_t>(bottom_ - top_);
        const auto yDoubled = static_cast<std::uint64_t>(std::llabs(2 * y + 1 - (top_ + bottom_)));
        const UInt128 bSquared = UInt128{b} * b;
        const UInt128 room = UInt128{a} * a * (bSquared - UInt128{yDoubled} * yDoubled);
        std::uint64_t xDoubled = isqrt(room / bSquared);
        // X has the parity of A + 1, since pixel centres sit at half-integers of the box.
        if (xDoubled % 2 == a % 2) {
            if (xDoubled == 0) {
                return std::nullopt;
            }
            --xDoubled;
        }
        const std::int64_t sum = left_ + right_ - 1;
        const auto reach = static_cast<std::int64_t>(xDoubled);
        return std::make_pair((sum - reach) / 2, (sum + reach) / 2);
    }

  private:
    std::int64_t left_, top_, right_, bottom_;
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
    const std::int64_t boxLeft = std::min(left, right);
    const std::int64_t boxRight = std::max(left, right);
    const std::int64_t boxTop = std::min(top, bottom);
    const std::int64_t boxBottom = std::max(top, bottom);
    if (boxLeft == boxRight || boxTop == boxBottom) {
        return;
    }
    const std::int64_t pen = std::clamp(penWidth, 1, maxPenWidth);
    const EllipseRows outer(boxLeft, boxTop, boxRight, boxBottom);
    std::optional<EllipseRows> inner;
    if (boxRight - boxLeft > 2 * pen && boxBottom - boxTop > 2 * pen) {
        inner.emplace(boxLeft + pen, boxTop + pen, boxRight - pen, boxBottom - pen);
    }
    const std::int64_t firstRow = std::max<std::int64_t>(boxTop, 0);
    const std::int64_t endRow = std::min<std::int64_t>(boxBottom, surface.height());
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const auto outside = outer.span(y);
        if (!outside) {
            continue;
        }
        const auto inside = inner ? inner->span(y) : std::nullopt;
        if (!inside) {
            paintSpan(surface, y, outside->first, outside->second + 1, penColor, op);
            continue;
        }
        // The inner ellipse lies within the outer one, so the outline is what is left on each side.
        paintSpan(surface, y, outside->first, inside->first, penColor, op);
        paintSpan(surface, y, inside->second + 1, outside->second + 1, penColor, op);
        if (fillColor) {
            paintSpan(surface, y, inside->first, inside->second + 1, *fillColor, op);
        }
    }
}

}  // namespace modlab::gdi
