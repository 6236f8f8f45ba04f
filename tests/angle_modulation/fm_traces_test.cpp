// The trace drawing on its own surface: the stored points against the worked values, the first call of
// a run (a dot at each trace's start) and of a tick (the arrow drawn over the previous one), and windows
// too low for a trace.
#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "fm_traces.h"
#include "gdi/gdi.h"
#include "picture_checks.h"
#include "shell.h"

// Found by argument-dependent lookup, so in the namespace of POINT.
static bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
static std::ostream& operator<<(std::ostream& out, const POINT& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

namespace {

const modlab::gdi::Color white = 0xFFFFFF;
const modlab::gdi::Color blue = 0xFF0000;
const modlab::gdi::Color red = 0x0000FF;

class FmTraces : public testing::Test {
  protected:
    void SetUp() override {
        modlab::headless::installHeadlessBackend();
        createPens(pens, 4);
    }
    void TearDown() override { deletePens(pens, 4); }

    // One drawFmStep on the surface with the program's pens, in a fresh context as a tick gets.
    void step(modlab::gdi::Surface& surface, int width, int height, int position) {
        HDC dc = modlab::gdi::createDeviceContext(surface);
        drawFmStep(dc, width, height, redPen, bluePen, position);
        modlab::gdi::deleteDeviceContext(dc);
    }

    static constexpr PenName pens[] = {BLACK, RED, BLUE, WHITE};
};

TEST_F(FmTraces, StoredPointsFollowTheWorkedValuesAt1000By600) {
    struct Row {
        int position;
        POINT modulating, carrier, tip;
    };
    const Row rows[] = {
        {0, {250, 150}, {250, 304}, {500, 450}},   {3, {253, 147}, {253, 271}, {505, 450}},
        {90, {340, 85}, {340, 254}, {599, 450}},   {270, {520, 215}, {520, 254}, {401, 450}},
        {720, {970, 150}, {970, 305}, {500, 450}},
    };
    modlab::gdi::Surface surface(1000, 600);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "position " << row.position);
        step(surface, 1000, 600, row.position);
        EXPECT_EQ(modulatingPoint, row.modulating);
        EXPECT_EQ(carrierPoint, row.carrier);
        EXPECT_EQ(indicatorPoint, row.tip);
        EXPECT_EQ(indicatorTipX(1000, row.position), row.tip.x);
    }
}

TEST_F(FmTraces, TheFirstCallOfARunDrawsTheCentreArrowAndADotAtEachTraceStart) {
    // Each trace starts with a zero-length line, which the 2-pixel pen draws as a 2 x 2 dot on the
    // upper-left corner of the start point: (250, 150) and (250, 304) at 1000 x 600.
    const auto isStartDot = [](int x, int y) {
        return (x == 249 || x == 250) && (y == 149 || y == 150 || y == 303 || y == 304);
    };
    modlab::gdi::Surface surface(1000, 600);
    step(surface, 1000, 600, 0);
    EXPECT_EQ(tracePixelCount(surface), 4);  // the dots' right halves lie in the counted area
    expectOneArrowAt(surface, 500, 450, 0);
    EXPECT_EQ(surface.pixel(500, 470), blue);  // not-xor on white shows the pen's colour

    // Drawn once more, as the paint's centre arrow is by the run's first call, it is gone; the dots stay.
    step(surface, 1000, 600, 0);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1000; ++x) {
            ASSERT_EQ(surface.pixel(x, y), isStartDot(x, y) ? red : white) << x << ", " << y;
        }
    }
}

TEST_F(FmTraces, ATicksFirstCallDrawsNoTraceAndRemovesThePreviousArrow) {
    modlab::gdi::Surface surface(1000, 600);
    step(surface, 1000, 600, 0);
    step(surface, 1000, 600, 0);  // as at the first tick: the paint's arrow is removed
    step(surface, 1000, 600, 3);
    const modlab::gdi::Surface afterTick = surface;
    EXPECT_GT(tracePixelCount(afterTick), 0);
    expectOneArrowAt(afterTick, 505, 450, 0);

    step(surface, 1000, 600, 3);  // the next tick's first call
    EXPECT_EQ(tracePixelCount(surface), tracePixelCount(afterTick));
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1000; ++x) {
            const bool inArrowRows = y >= 449 && y <= 492;
            if (!inArrowRows) {
                ASSERT_EQ(surface.pixel(x, y), afterTick.pixel(x, y)) << x << ", " << y;
            } else {
                ASSERT_EQ(surface.pixel(x, y), white) << x << ", " << y;
            }
        }
    }
}

TEST_F(FmTraces, LowWindowsDrawFlatTracesAndStillMoveTheArrow) {
    for (int height : {8, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "height " << height);
        modlab::gdi::Surface surface(1000, height);
        for (int position = 0; position <= 270; position += 3) {
            step(surface, 1000, height, position);
            step(surface, 1000, height, position + 3);
            EXPECT_EQ(modulatingPoint.y, height / 4);
            EXPECT_EQ(carrierPoint.y, height / 2);
        }
        EXPECT_EQ(indicatorPoint, (POINT{expectedTipX(1000, 273), (3 * height) / 4}));
    }
}

TEST_F(FmTraces, ZeroSizedOrHugeWindowsAreOrdinaryInput) {
    for (int size : {0, 65535}) {
        modlab::gdi::Surface surface(size > 0 ? 64 : 0, size > 0 ? 64 : 0);
        step(surface, size, size, 0);
        step(surface, size, size, 3);
        EXPECT_EQ(indicatorPoint.x, expectedTipX(size, 3));
    }
}

}  // namespace
