// The wide pen's shapes: its round dot, the band a wide line fills between its end points, and the
// walk of a convex polygon's edges row by row. The wide line draws with them (wide_line.cpp), and so
// does the wide-pen ellipse stroke, whose outline is a path of wide lines.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "gdi/raster_arithmetic.h"
#include "gdi/rasterizer.h"

namespace modlab::gdi::raster {

// One row of a round pen dot: offsets [left, right] at row offset dy from the stamp's pixel.
struct StampRow {
    std::int64_t dy, left, right;
};

// The pixels whose centres lie within (width - 1/2) / 2 of the stamp's centre, the dot the system's
// GDI draws for a zero-length line (checked for widths up to 7). An odd width centres the disc on the
// pixel; an even one on its upper-left corner, so that it covers exactly `width` rows and columns. In
// doubled offsets e the test is ex^2 + ey^2 <= (width - 1/2)^2, that is <= width^2 - width for
// integers. Every row contains the pixel's own column (and the one left of it for even widths).
std::vector<StampRow> roundStamp(int width);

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
std::pair<Point, Point> bandOffsets(std::int64_t dx, std::int64_t dy, int width);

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
                  RasterOp op);

}  // namespace modlab::gdi::raster
