// Ordinary bad input: non-finite reals reaching a pixel conversion, and a surface of no pixels at all.
#include <climits>
#include <cmath>
#include <limits>

#include "pixel_conversion.h"
#include "surface_fixture.h"
#include "win32.h"

namespace modlab::gdi::testing {
namespace {

// C++ leaves a cast from an out-of-range double to int undefined, so the range has to be settled
// before the cast. The cases sit on both edges: 2147483646.9 still truncates to 2147483646, while
// -2147483648.9 truncates to exactly INT_MIN. NaN compares false with everything and has its own
// answer, 0, whatever its sign.
TEST(TruncToInt, TruncatesTowardZeroAndSaturates) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {-0.0, 0},
        {0.999999, 0},
        {2147483646.9, 2147483646},
        {2147483647.0, INT_MAX},
        {1e300, INT_MAX},
        {infinity, INT_MAX},
        {-2147483647.9, -2147483647},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-infinity, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncToInt(c.value), c.expected) << c.value;
    }
}

TEST(EmptySurface, EveryCallDrawsNothingAndSucceeds) {
    SurfaceContext context(0, 0);
    for (const int width : {0, 1, 2, 5}) {
        const HPEN pen = CreatePen(PS_SOLID, width, 0x0000FF);
        SelectObject(context.hdc, pen);
        EXPECT_TRUE(MoveToEx(context.hdc, -5, -5, nullptr));
        EXPECT_TRUE(LineTo(context.hdc, 5, 5));
        // The span from x = 5 to INT_MIN is 2147483653 pixels, more than an int holds, so line
        // arithmetic must be done in a wider type.
        EXPECT_TRUE(LineTo(context.hdc, INT_MIN, INT_MAX));
        EXPECT_TRUE(Ellipse(context.hdc, -10, -10, 10, 10));
        DeleteObject(pen);
    }
    EXPECT_TRUE(TextOutA(context.hdc, 0, 0, "text", 4));
    EXPECT_TRUE(context.surface.pixels().empty());
    // A surface resized under a context is read afresh at every call.
    context.surface.resize(3, 2, 0x000000);
    // The default pen is black and would leave no trace on the black surface.
    SelectObject(context.hdc, GetStockObject(WHITE_PEN));
    MoveToEx(context.hdc, 0, 1, nullptr);
    LineTo(context.hdc, 3, 1);
    // LineTo leaves out its end point: from x = 0 to 3 it paints columns 0, 1 and 2.
    EXPECT_EQ(pixelsOtherThan(context.surface, 0x000000).size(), 3u);
}

TEST(HugePens, AbsurdWidthsStillFinish) {
    SurfaceContext context(40, 30, 0x000000);
    const HPEN pen = CreatePen(PS_SOLID, INT_MAX, 0xFFFFFF);
    SelectObject(context.hdc, pen);
    MoveToEx(context.hdc, 20, 15, nullptr);
    LineTo(context.hdc, 21, 15);
    EXPECT_TRUE(pixelsOtherThan(context.surface, 0xFFFFFF).empty()) << "the stamp covers the surface";
    // This call only has to return; its pixels are not compared.
    Ellipse(context.hdc, -5, -5, 50, 40);
    DeleteObject(pen);
}

}  // namespace
}  // namespace modlab::gdi::testing
