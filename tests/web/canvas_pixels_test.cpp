// The page's copy of a window's picture: the bytes putImageData reads (R, G, B, 255), only the areas
// handed over change, areas hanging over the edge are clipped, and a new size retakes everything.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "canvas_pixels.h"

namespace {

using modlab::ChangedArea;
using modlab::gdi::Surface;
using modlab::web::CanvasPixels;

// The four bytes of pixel (x, y) as the page sees them.
std::array<unsigned char, 4> bytesAt(const CanvasPixels& canvas, int x, int y) {
    std::array<unsigned char, 4> bytes{};
    std::memcpy(bytes.data(), canvas.data() + y * canvas.width() + x, 4);
    return bytes;
}

TEST(CanvasPixels, TakesTheHandedAreasAsOpaqueRgba) {
    Surface surface(5, 4, 0x00332211);  // red 0x11, green 0x22, blue 0x33
    CanvasPixels canvas;
    canvas.update(surface, {});
    ASSERT_EQ(canvas.width(), 5);
    ASSERT_EQ(canvas.height(), 4);
    EXPECT_EQ(bytesAt(canvas, 4, 3), (std::array<unsigned char, 4>{0x11, 0x22, 0x33, 0xFF}));

    surface.fill(0x00CCBBAA);
    canvas.update(surface, {{1, 1, 2, 1}, {4, 3, 10, 10}, {-3, -3, 1, 1}});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool handed = (y == 1 && (x == 1 || x == 2)) || (x == 4 && y == 3);
            const auto expected = handed ? std::array<unsigned char, 4>{0xAA, 0xBB, 0xCC, 0xFF}
                                         : std::array<unsigned char, 4>{0x11, 0x22, 0x33, 0xFF};
            EXPECT_EQ(bytesAt(canvas, x, y), expected) << "at " << x << ", " << y;
        }
    }

    surface.resize(2, 2, 0x00010203);
    canvas.update(surface, {});
    ASSERT_EQ(canvas.width(), 2);
    EXPECT_EQ(bytesAt(canvas, 1, 1), (std::array<unsigned char, 4>{0x03, 0x02, 0x01, 0xFF}));

    surface.resize(0, 0);
    canvas.update(surface, {{0, 0, 1, 1}});
    EXPECT_EQ(canvas.width(), 0);
}

}  // namespace
