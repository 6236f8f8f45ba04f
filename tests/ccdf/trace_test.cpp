// The power-versus-time display: the generator and the exact step constants, the statistics of the first
// trace at every window size, where samples land, and the captions, legend and graticule lines.
#include <bit>
#include <cstdint>
#include <vector>

#include "drawing_fixture.h"

namespace ccdf_test {
namespace {

// Compares the raw bits because the x positions come from truncated products: a constant one bit
// lower can move a sample a whole pixel to the left.
TEST(CcdfConstants, CarryTheirExactBitPatterns) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(traceStepFactor), 0x3F43A92A30553262u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(halfColumnFactor), 0x3F93333333333334u);
}

TEST(CcdfGenerator, GivesTheLinearCongruentialSequenceFromStateOne) {
    // Each call of drawRandom advances the shared randomState, so the values hold only in this
    // order; a single extra draw would shift all that follow.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) {
        EXPECT_EQ(drawRandom(), value);
    }
}

TEST(CcdfTraceSamples, LandOnExactMultiplesOfTheStep) {
    // 0.0006 as the nearest double would put sample 125 at 640 on X0 + 47.
    for (int k = 1; k <= 8; ++k) {
        // For k = 1 the offset is exactly 48 and the left edge 640 / 20 = 32, so sample 125 lands
        // on 80. A product a hair below 48 would be cut to 47.
        EXPECT_EQ(traceSampleX(640, 125 * k), 640 / 20 + 48 * k) << "sample " << 125 * k;
    }
    // 992 / 20 is an integer division, giving 49, so sample 625 is expected at 49 + 372 = 421.
    EXPECT_EQ(traceSampleX(992, 625), 992 / 20 + 372);
}

TEST_F(CcdfDrawing, FirstTraceHasTheSameStatisticsAtEveryWindowSize) {
    struct {
        double criterion;
        int count;
    } const criteria[] = {{0.5, 341}, {1.0, 286}, {2.0, 182}, {3.0, 104}, {4.0, 38}, {4.9, 4}};
    struct {
        int width, height;
    } const sizes[] = {{984, 661}, {640, 480}, {300, 200}, {1920, 1080}, {65535, 65535}};

    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        // Each size must start from the same state. Without this reset the second size would draw
        // the next 1001 numbers, and the counts in the table would no longer apply.
        randomState = 1;
        // The surface may be smaller than the client size: the drawing is clipped, the statistics are not.
        Surface screen(std::min(size.width, 2000), std::min(size.height, 2000));
        HDC hdc = modlab::gdi::createDeviceContext(screen);
        drawDisplay(hdc, size.width, size.height);
        modlab::gdi::deleteDeviceContext(hdc);

        // About 0.038 divisions below the mid line.
        EXPECT_NEAR(averagePower / (size.height * 0.05), -0.038, 0.0005);
        // The paint leaves its results in powerSamples and averagePower, so the counts can be
        // taken after the device context is gone.
        for (const auto& row : criteria) {
            // The same count whether the criterion is set exactly or reached by the keys' steps of 0.1.
            double stepped = 1.0;
            // The margin of half a step absorbs the rounding that repeated additions gather. After
            // 39 steps the sum is 4.8999999999999995; a plain comparison with 4.9 would add a
            // fortieth step and end near 5.0.
            while (stepped < row.criterion - 0.05) {
                stepped += 0.1;
            }
            // Runs only for criteria below 1.0: for 0.5 it takes five steps down and ends at
            // 0.5000000000000001.
            while (stepped > row.criterion + 0.05) {
                stepped -= 0.1;
            }
            EXPECT_EQ(countSamplesAtOrAbove(criterionLevel(size.height, row.criterion)), row.count)
                << "criterion " << row.criterion;
            // Equal counts mean that no sample lies between the exact level and the stepped one.
            EXPECT_EQ(countSamplesAtOrAbove(criterionLevel(size.height, stepped)), row.count)
                << "criterion " << stepped << " reached by steps";
        }
    }
}

TEST_F(CcdfDrawing, EveryPaintContinuesTheGeneratorWithTheNextThousandAndOneDraws) {
    Surface screen(984, 661);
    HDC hdc = modlab::gdi::createDeviceContext(screen);
    drawDisplay(hdc, 984, 661);
    // A copy, because the second paint overwrites powerSamples.
    const std::vector<double> first(powerSamples, powerSamples + traceSampleCount);
    const std::uint32_t afterFirst = randomState;
    drawDisplay(hdc, 984, 661);
    modlab::gdi::deleteDeviceContext(hdc);

    EXPECT_NE(std::vector<double>(powerSamples, powerSamples + traceSampleCount), first);
    const std::uint32_t afterSecond = randomState;
    // The replay starts at 1, so the first paint must have found randomState at 1 as well.
    randomState = 1;
    // Draws as many numbers as one paint should, without painting. A paint that drew one more or
    // one fewer would leave a different state.
    for (int i = 0; i < traceSampleCount; ++i) {
        drawRandom();
    }
    EXPECT_EQ(randomState, afterFirst);
    // Goes on from the state just checked, with no reset, as the second paint did.
    for (int i = 0; i < traceSampleCount; ++i) {
        drawRandom();
    }
    EXPECT_EQ(randomState, afterSecond);
}

TEST_F(CcdfDrawing, CaptionsAndLabelsStandWhereTheLayoutPutsThem) {
    const Layout at(984, 661);
    Surface screen(984, 661);
    HDC hdc = modlab::gdi::createDeviceContext(screen);
    drawDisplay(hdc, 984, 661);

    // What the marker relies on: smallFont, TA_RIGHT | TA_TOP, magentaPen.
    EXPECT_EQ(SelectObject(hdc, GetStockObject(SYSTEM_FONT)), (HGDIOBJ)smallFont);
    // SetTextAlign, like SelectObject, returns the setting it replaces, so these calls read what
    // drawDisplay left behind. They must come before the context is deleted.
    EXPECT_EQ(SetTextAlign(hdc, TA_LEFT | TA_TOP), (UINT)(TA_RIGHT | TA_TOP));
    EXPECT_EQ(SelectObject(hdc, GetStockObject(BLACK_PEN)), (HGDIOBJ)magentaPen);
    modlab::gdi::deleteDeviceContext(hdc);

    // The graticule is ten divisions high, so the captions start 0.3 of a division below it.
    const int captionTop = at.y0 + (int)(10.3 * at.divisionHeight);
    const int ccdfCentre = at.ccdfLeft + (int)(2.5 * at.ccdfColumn);
    const int lh = small.lineHeight;
    // The axis labels fix the scale at 3 dB a column: 9 stands at column 3 and 15 at column 5.
    // Percentage labels have their top 10 pixels above their line.
    struct {
        HFONT font;
        UINT align;
        int x, y;
        const char* text;
    } const labels[] = {
        {headingFont, TA_BOTTOM | TA_CENTER, at.x0 + (int)(5 * at.columnWidth), at.y0 - 5, "Power vs Time"},
        {smallFont, TA_LEFT | TA_TOP, at.x0, captionTop, "Average Power"},
        {smallFont, TA_LEFT | TA_TOP, at.x0, captionTop + lh, "Peak Criterion"},
        {smallFont, TA_LEFT | TA_TOP, at.x0, captionTop + 2 * lh, "% of Time at or above Criterion"},
        {headingFont, TA_BOTTOM | TA_CENTER, ccdfCentre, at.y0 - 5, "CCDF"},
        {smallFont, TA_CENTER | TA_TOP, at.ccdfLeft, at.bottom, "0"},
        {smallFont, TA_CENTER | TA_TOP, at.ccdfLeft + 3 * at.ccdfColumn, at.bottom, "9"},
        {smallFont, TA_CENTER | TA_TOP, at.ccdfLeft + 5 * at.ccdfColumn, at.bottom, "15"},
        {smallFont, TA_CENTER | TA_TOP, ccdfCentre, at.bottom + lh, "Peak-to-Average Ratio"},
        {smallFont, TA_CENTER | TA_TOP, ccdfCentre, at.bottom + 2 * lh, "(dB)"},
        // Line n of the CCDF graticule stands for 100 * 10^(-(n + 1) / 4) percent.
        {smallFont, TA_RIGHT | TA_TOP, at.ccdfLeft - 5, at.y0 + (int)(1 * at.divisionHeight - 10), "30"},
        {smallFont, TA_RIGHT | TA_TOP, at.ccdfLeft - 5, at.y0 + (int)(3 * at.divisionHeight - 10), "10"},
        {smallFont, TA_RIGHT | TA_TOP, at.ccdfLeft - 5, at.y0 + (int)(5 * at.divisionHeight - 10), "(%)   3"},
        {smallFont, TA_RIGHT | TA_TOP, at.ccdfLeft - 5, at.y0 + (int)(7 * at.divisionHeight - 10), "1"},
        {smallFont, TA_RIGHT | TA_TOP, at.ccdfLeft - 5, at.y0 + (int)(9 * at.divisionHeight - 10), "0.3"},
    };
    for (const auto& label : labels) {
        EXPECT_TRUE(
            showsAsDrawnBy(screen, text(label.font, label.align, 0x000000, label.x, label.y, label.text)))
            << '"' << label.text << '"';
    }

    // Legend symbols: a magenta and a red line beside the first two captions, three red dots by the third.
    const int symbolY = at.y0 + (int)(10.5 * at.divisionHeight);
    // The symbols lie 0.2 of a division below the captions' top edge, so that they run beside the
    // text and not along its top.
    EXPECT_EQ(screen.pixel(at.x0 + 18 * small.charWidth, symbolY), magenta);
    EXPECT_EQ(screen.pixel(at.x0 + 18 * small.charWidth, symbolY + lh), red);
    for (int k = 32; k <= 34; ++k) {
        // The box is five pixels square, as a RECT excludes its right and bottom edges. It asks
        // only for some ink near the centre and leaves the dot's exact shape open.
        const int x = at.x0 + k * small.charWidth, y = symbolY + 2 * lh;
        EXPECT_GT(inkIn(screen, RECT{x - 2, y - 2, x + 3, y + 3}), 0) << "dot " << k - 31;
    }
}

TEST_F(CcdfDrawing, CcdfGraticuleHasAMagentaZeroLineAndFiveColumnsOfTenDivisions) {
    const Layout at(984, 661);
    Surface screen(984, 661);
    HDC hdc = modlab::gdi::createDeviceContext(screen);
    drawDisplay(hdc, 984, 661);
    modlab::gdi::deleteDeviceContext(hdc);

    // Between two horizontal lines, so that only the verticals cross the row.
    const int row = at.y0 + (int)(8.5 * at.divisionHeight);
    EXPECT_EQ(screen.pixel(at.ccdfLeft, row), magenta);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(screen.pixel(at.ccdfLeft + i * at.ccdfColumn, row), green) << "column line " << i;
        // Halfway between two column lines the row must be blank, which rules out extra verticals
        // there.
        EXPECT_EQ(screen.pixel(at.ccdfLeft + i * at.ccdfColumn - at.ccdfColumn / 2, row), white);
    }
    // Midway between the first two verticals, so that green found in this column comes from a
    // horizontal line.
    const int column = at.ccdfLeft + at.ccdfColumn / 2;
    // Ten divisions need eleven lines, both edges included. Offsets are truncated, not rounded:
    // with a division of 33.05 pixels the last line is 330 below the top, not 331.
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(screen.pixel(column, at.y0 + (int)(i * at.divisionHeight)), green) << "division line " << i;
    }
    EXPECT_EQ(screen.pixel(column, at.y0 + (int)(9.5 * at.divisionHeight)), white);
}

}  // namespace
}  // namespace ccdf_test
