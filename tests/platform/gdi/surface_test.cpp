// A surface's buffer after a change of size, and copying one surface onto another: the part that falls
// outside the target is dropped, at any position.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "gdi/surface.h"

namespace modlab::gdi::testing {
namespace {

// A window enlarged a great deal and made small again keeps only the buffer of its small size; one that
// grows again gets every pixel of the new size.
TEST(Surface, AResizeKeepsExactlyThePixelsOfTheNewSize) {
    Surface surface(800, 800, 0x123456);
    const struct { int width, height; } sizes[] = {{70, 50}, {0, 0}, {90, 60}, {90, 60}, {1, 1}};
    for (const auto& size : sizes) {
        surface.resize(size.width, size.height, 0xABCDEF);
        const std::size_t count =
            static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
        EXPECT_EQ(surface.pixels().size(), count) << size.width << " x " << size.height;
        EXPECT_EQ(surface.pixels().capacity(), count) << size.width << " x " << size.height;
        EXPECT_EQ(std::count(surface.pixels().begin(), surface.pixels().end(), Color{0xABCDEF}),
                  static_cast<std::ptrdiff_t>(count));
    }
}

// Copies a 3x2 source onto a 4x3 target at each position, then maps every target pixel back into
// the source to find what it should hold: the source pixel if one lands there, otherwise the
// target's old colour.
TEST(CopyOnto, CopiesTheOverlapOnlyAtAnyPosition) {
    Surface from(3, 2);
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            // Rows become 1, 2, 3 and 11, 12, 13: all distinct and none equal to the target's
            // fill, so a swapped row or column shows.
            from.pixel(x, y) = static_cast<Color>(10 * y + x + 1);
        }
    }
    // At (2, 1) a 2x2 corner lands, at (-2, -1) only the source's last pixel, 13, on target pixel
    // (0, 0). (-3, 0) and (0, 3) just miss.
    const struct {
        int x, y;
    } positions[] = {{0, 0},           {2, 1},          {-2, -1},           {3, 0},
                     {-3, 0},          {0, 3},          {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN},
                     {INT_MAX - 1, 0}, {1, INT_MIN + 1}};
    for (const auto& p : positions) {
        Surface to(4, 3, 0xABCDEF);
        copyOnto(from, to, p.x, p.y);
        for (int y = 0; y < to.height(); ++y) {
            for (int x = 0; x < to.width(); ++x) {
                // Widened before subtracting, since 0 - INT_MIN does not fit an int.
                const std::int64_t fromX = std::int64_t{x} - p.x, fromY = std::int64_t{y} - p.y;
                const bool inside = fromX >= 0 && fromY >= 0 && fromX < from.width() && fromY < from.height();
                const Color expected =
                    inside ? from.pixel(static_cast<int>(fromX), static_cast<int>(fromY)) : 0xABCDEF;
                EXPECT_EQ(to.pixel(x, y), expected)
                    << "at (" << p.x << ", " << p.y << "), pixel " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace modlab::gdi::testing
