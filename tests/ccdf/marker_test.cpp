// The criterion marker: the not-xor line that a second drawing removes, the dot that stays where the
// percentage puts it, and the readout at exactly 1.0, including its floor.
#include <cstdio>

#include "drawing_fixture.h"

namespace ccdf_test {
namespace {

// Whether every pixel that differs between the two surfaces lies inside one of the boxes.
testing::AssertionResult differOnlyInside(const Surface& a, const Surface& b,
                                          std::initializer_list<RECT> boxes) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) {
                continue;
            }
            bool inside = false;
            for (const RECT& box : boxes) {
                inside = inside || (x >= box.left && x < box.right && y >= box.top && y < box.bottom);
            }
            if (!inside) {
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") changed outside";
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(CcdfDrawing, MarkerDrawnTwiceRemovesTheLineAndLeavesTheDotAtThePercentage) {
    // Counts of the first trace; 0.9999999999999999 is what five Up presses make of the clamp at 0.5,
    // close to 1.0 but not equal to it, so it has no readout.
    struct {
        double criterion;
        int count;
    } const cases[] = {{0.5, 341}, {0.9999999999999999, 286}, {2.0, 182}, {3.0, 104}, {4.0, 38}, {4.9, 4}};
    const Layout at(984, 661);

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "criterion " << c.criterion);
        randomState = 1;
        Surface screen(984, 661);
        HDC hdc = modlab::gdi::createDeviceContext(screen);
        drawDisplay(hdc, 984, 661);
        const Surface before = screen;

        drawMarker(hdc, 984, 661, c.criterion);
        // The line crosses the whole power graticule, and not-xor with red changes every pixel it covers.
        const int lineY = at.midLine - (int)(averagePower + at.divisionHeight * c.criterion);
        int covered = 0;
        for (int x = at.x0; x < at.powerRight; ++x) {
            covered += screen.pixel(x, lineY) != before.pixel(x, lineY);
        }
        EXPECT_EQ(covered, at.powerRight - at.x0);

        drawMarker(hdc, 984, 661, c.criterion);
        modlab::gdi::deleteDeviceContext(hdc);
        const RECT dot = at.dotArea(c.criterion, c.count);
        EXPECT_TRUE(differOnlyInside(screen, before, {dot}));
        EXPECT_GT(colourIn(screen, dot, red), 0);
    }
}

TEST_F(CcdfDrawing, FirstTraceReadsOutItsPercentageAtEveryWindowSize) {
    struct {
        int width, height;
    } const sizes[] = {{984, 661}, {640, 480}, {1920, 1080}, {400, 300}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        randomState = 1;
        Surface screen(size.width, size.height);
        HDC hdc = modlab::gdi::createDeviceContext(screen);
        drawDisplay(hdc, size.width, size.height);
        drawMarker(hdc, size.width, size.height, 1.0);
        modlab::gdi::deleteDeviceContext(hdc);

        const POINT anchor = Layout(size.width, size.height).readoutAnchor(286, small.charWidth);
        EXPECT_TRUE(
            showsAsDrawnBy(screen, text(smallFont, TA_RIGHT | TA_TOP, 0x000000, anchor.x, anchor.y, "28.6")));
    }
}

TEST_F(CcdfDrawing, FractionsBelowTheFloorAreShownAtIt) {
    // One sample of 1001 at or above the criterion: 0.1 %, below the floor of 0.18 %.
    for (double& s : powerSamples) {
        s = 0.0;
    }
    powerSamples[0] = 1000.0;
    averagePower = 0.0;
    const Layout at(984, 661);
    Surface screen(984, 661);
    const Surface blank = screen;
    HDC hdc = modlab::gdi::createDeviceContext(screen);
    SelectObject(hdc, smallFont);
    drawMarker(hdc, 984, 661, 1.0);
    modlab::gdi::deleteDeviceContext(hdc);

    const RECT dot = at.dotBox(1.0, 0);
    // The floor puts the dot's lower edge on the graticule's bottom line.
    EXPECT_NEAR(dot.bottom, at.bottom, 0.1 * at.divisionHeight);
    const POINT anchor = at.readoutAnchor(0, small.charWidth);
    EXPECT_TRUE(
        showsAsDrawnBy(screen, text(smallFont, TA_RIGHT | TA_TOP, 0x000000, anchor.x, anchor.y, "0.2")));
    const int lineY = at.midLine - (int)(at.divisionHeight);
    EXPECT_TRUE(
        differOnlyInside(screen, blank,
                         {at.dotArea(1.0, 0), RECT{0, anchor.y, anchor.x, anchor.y + small.lineHeight},
                          RECT{0, lineY - 4, at.powerRight + 4, lineY + 5}}));
}

}  // namespace
}  // namespace ccdf_test
