// The one-pixel line: Bresenham's line from the start point, the end pixel excluded, a half rounding
// toward the smaller minor coordinate as the system's GDI draws it. The line is clipped to the surface
// in closed form before it is walked, so the work never depends on how far it reaches beyond the surface.
#include "gdi/thin_line.h"

#include <algorithm>
#include <cstdlib>

#include "gdi/raster_arithmetic.h"

namespace modlab::gdi::raster {

namespace {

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

}  // namespace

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

}  // namespace modlab::gdi::raster
