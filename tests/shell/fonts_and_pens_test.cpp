// The shell's GDI objects: font heights chosen by screen width (exact band edges), the fonts actually
// created at those heights, the pens' colours and widths, and that deleting them leaks nothing.
#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "gdi/gdi.h"
#include "shell.h"

namespace {

// The heights of the angle-modulation fonts: every band gives different values, so a wrong band shows.
const FontHeights titleHeights = {50, 40, 30};
// The values run from wide to narrow: above 1000 pixels, 701 to 1000, and 700 or less. A width of
// 1000 gives 22 here and 700 gives 17.
const FontHeights headingHeights = {30, 22, 17};
const FontHeights smallHeights = {17, 15, 11};

struct ScreenCase {
    int screenWidth;
    int title, heading, small;
};

class FontBands : public testing::TestWithParam<ScreenCase> {};

// Leaves the font selected in dc, so the caller has to delete the context before the font.
int cellHeight(HDC dc, HFONT font) {
    SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

TEST_P(FontBands, HeightsFollowTheScreenWidthWithExactBounds) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(fontHeightForScreen(titleHeights, c.screenWidth), c.title);
    EXPECT_EQ(fontHeightForScreen(headingHeights, c.screenWidth), c.heading);
    EXPECT_EQ(fontHeightForScreen(smallHeights, c.screenWidth), c.small);

    modlab::headless::Options options;
    // createFonts is given no width and takes it from the backend, so the backend must be
    // installed with this option first.
    options.fullScreenClientWidth = c.screenWidth;
    modlab::headless::installHeadlessBackend(options);
    createFonts(titleHeights, headingHeights, smallHeights);

    modlab::gdi::Surface surface(100, 100);
    HDC dc = modlab::gdi::createDeviceContext(surface);
    EXPECT_EQ(cellHeight(dc, titleFont), c.title);
    EXPECT_EQ(cellHeight(dc, headingFont), c.heading);
    EXPECT_EQ(cellHeight(dc, smallFont), c.small);
    // The context goes before the fonts, because GDI does not delete an object that is still
    // selected into a context.
    modlab::gdi::deleteDeviceContext(dc);
    deleteFonts();
}

// 1001 and 1000 lie on either side of the upper edge, 701 and 700 on either side of the lower one.
// 0 and 3840 check that the outer bands are open-ended.
INSTANTIATE_TEST_SUITE_P(ScreenWidths, FontBands,
                         testing::Values(ScreenCase{1001, 50, 30, 17}, ScreenCase{1000, 40, 22, 15},
                                         ScreenCase{701, 40, 22, 15}, ScreenCase{700, 30, 17, 11},
                                         ScreenCase{0, 30, 17, 11}, ScreenCase{3840, 50, 30, 17}));

TEST(ShellFonts, MeasuringTakesTheLineHeightAndCharacterWidthOfTheSelectedFont) {
    modlab::headless::installHeadlessBackend();
    createFonts(titleHeights, headingHeights, smallHeights);
    modlab::gdi::Surface surface(100, 100);
    HDC dc = modlab::gdi::createDeviceContext(surface);

    measureFont(dc, titleFont);
    // measureFont stores its result in the globals lineHeight and charWidth, so the title's value
    // is saved before the next call overwrites it.
    const int titleLine = lineHeight;
    measureFont(dc, smallFont);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);  // the font measured last stays selected
    EXPECT_EQ(lineHeight, metrics.tmHeight + metrics.tmExternalLeading);
    EXPECT_EQ(charWidth, metrics.tmAveCharWidth);
    // This holds whatever the default screen width, since the smallest title height, 30, exceeds
    // the largest small height, 17.
    EXPECT_GT(titleLine, lineHeight);

    modlab::gdi::deleteDeviceContext(dc);
    deleteFonts();
}

TEST(ShellPens, EachPenHasItsColourAndWidth) {
    modlab::headless::installHeadlessBackend();
    const PenName all[] = {BLACK, RED, BLUE, GREEN, OLIVE, MAGENTA, WHITE, THICK_RED, THIN_GREEN};
    // The count must match the array, and deletePens gets the same list at the end.
    createPens(all, 9);

    struct Expected {
        HPEN pen;
        // A COLORREF holds blue, green and red from high byte to low, so 0x0000FF is red and
        // 0xFF0000 is blue.
        COLORREF color;
        int width;
    };
    // White is drawn on black so that it shows.
    const Expected expected[] = {
        {blackPen, 0x000000, 2}, {redPen, 0x0000FF, 2},      {bluePen, 0xFF0000, 2},
        {greenPen, 0x00FF00, 2}, {olivePen, 0x006464, 2},    {magentaPen, 0xFF00FF, 2},
        {whitePen, 0xFFFFFF, 2}, {thickRedPen, 0x0000FF, 5}, {thinGreenPen, 0x00FF00, 1},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message()
                     << "colour 0x" << std::hex << e.color << " width " << std::dec << e.width);
        const COLORREF background = e.color == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
        modlab::gdi::Surface surface(40, 40, background);
        HDC dc = modlab::gdi::createDeviceContext(surface);
        SelectObject(dc, e.pen);
        // The line runs from x 5 to 35, so column 20, where it is measured, is well away from the
        // pen's rounded ends.
        MoveToEx(dc, 5, 20, NULL);
        LineTo(dc, 35, 20);
        // Deselects the pen so that deletePens can free it later; the surface outlives the context
        // and can still be read.
        modlab::gdi::deleteDeviceContext(dc);

        EXPECT_EQ(surface.pixel(20, 20), e.color);
        int covered = 0;
        for (int y = 0; y < 40; ++y) {
            // Each pixel that differs from the background adds one. A horizontal line crosses a
            // column in as many pixels as the pen is wide, so the thick red pen gives 5.
            covered += surface.pixel(20, y) != background;
        }
        EXPECT_EQ(covered, e.width);
    }
    deletePens(all, 9);
}

TEST(ShellPens, PensAndFontsAreAllDeletedAgain) {
    modlab::headless::installHeadlessBackend();
    // Counted after the backend is installed, so objects that already exist do not affect the
    // comparison.
    const std::size_t before = modlab::gdi::liveObjectCount();

    const PenName order[] = {THIN_GREEN, BLACK, RED, BLUE};
    createPens(order, 4);
    createFonts(titleHeights, headingHeights, smallHeights);
    // Four pens and three fonts make seven new objects.
    EXPECT_EQ(modlab::gdi::liveObjectCount(), before + 7);
    EXPECT_NE(thinGreenPen, nullptr);
    // The pens are globals shared by the tests, so this also needs an earlier test's deletePens to
    // have set greenPen back to null.
    EXPECT_EQ(greenPen, nullptr);  // not in this program's list

    deleteFonts();
    deletePens(order, 4);
    EXPECT_EQ(modlab::gdi::liveObjectCount(), before);
    // Deleting also clears the globals, so no stale handle is left to be selected or deleted
    // again.
    EXPECT_EQ(thinGreenPen, nullptr);
    EXPECT_EQ(smallFont, nullptr);
}

}  // namespace
