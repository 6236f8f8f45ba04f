// The spectrum display and the phasor diagram drawn straight onto a surface: drawing twice restores the
// picture, and the lines stand where the geometry puts them.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/headless/headless.h"
#include "bessel.h"
#include "gdi/gdi.h"
#include "gdi/surface.h"
#include "phasors.h"
#include "shell.h"
#include "spectrum.h"

namespace {

using modlab::gdi::Color;
using modlab::gdi::Surface;

const Color white = 0xFFFFFF;
const Color blue = 0xFF0000;
const Color red = 0x0000FF;
const Color olive = 0x006464;

const PenName penOrder[] = {BLUE, RED, BLACK, OLIVE, GREEN};

// A surface with a device context on it.
struct Canvas {
    Surface surface;
    HDC dc;
    Canvas(int width, int height) : surface(width, height), dc(modlab::gdi::createDeviceContext(surface)) {}
    ~Canvas() { modlab::gdi::deleteDeviceContext(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// The pens and fonts of the program, as its window creation makes them.
class PhaseModulationDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        modlab::headless::installHeadlessBackend();
        createPens(penOrder, 5);
        createFonts({50, 40, 35}, {30, 22, 17}, {17, 15, 12});
    }
    void TearDown() override {
        deleteFonts();
        deletePens(penOrder, 5);
    }
};

// Window sizes: the client area of the 1000 x 700 window, a tall narrow one, one too small for a
// graticule division, and one far larger than its surface (drawn clipped).
struct Size {
    int width, height;                // what the drawing is told
    int surfaceWidth, surfaceHeight;  // the pixels it draws on
    bool fits;                        // whether the whole figure lies on the surface
};
const Size sizes[] = {{984, 661, 984, 661, true},
                      {500, 900, 500, 900, true},
                      {49, 30, 49, 30, false},
                      {65535, 65535, 300, 300, false}};

bool anyPixelDiffers(const Surface& a, const Surface& b) {
    return a.pixels() != b.pixels();
}

TEST_F(PhaseModulationDrawing, SpectrumDrawnTwiceRestoresEveryPixelAndKeepsTheReadout) {
    for (const Size& size : sizes) {
        for (double index : {0.0, 0.2, 1.0, 2.4, 3.0}) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << ", index " << index);
            Canvas canvas(size.surfaceWidth, size.surfaceHeight);
            drawSpectrumGraticule(canvas.dc, size.width, size.height, greenPen);
            const Surface graticule = canvas.surface;

            drawSpectrum(canvas.dc, size.width, size.height, bluePen, olivePen, index);
            const Surface drawn = canvas.surface;
            drawSpectrum(canvas.dc, size.width, size.height, bluePen, olivePen, index);
            const Surface restored = canvas.surface;

            if (size.fits) {
                EXPECT_TRUE(anyPixelDiffers(drawn, restored));
                // Only the readout stays, in its band below the phasor diagram.
                const int readoutTop = (4 * size.height) / 5 - 25;
                bool readoutShown = false;
                for (int y = 0; y < size.surfaceHeight; ++y) {
                    for (int x = 0; x < size.surfaceWidth; ++x) {
                        const bool inReadout =
                            y >= readoutTop && y < readoutTop + 20 && std::abs(x - size.width / 3) < 160;
                        if (!inReadout) {
                            ASSERT_EQ(restored.pixel(x, y), graticule.pixel(x, y)) << x << ", " << y;
                        } else if (restored.pixel(x, y) != white) {
                            readoutShown = true;
                        }
                    }
                }
                EXPECT_TRUE(readoutShown);
            }

            // With the readout already there, one drawing and its repeat leave exactly the same screen.
            drawSpectrum(canvas.dc, size.width, size.height, bluePen, olivePen, index);
            drawSpectrum(canvas.dc, size.width, size.height, bluePen, olivePen, index);
            EXPECT_EQ(canvas.surface.pixels(), restored.pixels());
        }
    }
}

TEST_F(PhaseModulationDrawing, SpectralLinesStandWhereTheirAmplitudesPutThem) {
    // 984 x 661: division 19, carrier at x 783, line spacing 11, bottom edge 528, top edge 338, linear
    // baseline 220, unit length 165.
    struct Probe {
        double index;
        int x, y;
        Color expected;
        const char* what;
    };
    const Probe probes[] = {
        {0.0, 783, 60, blue, "index 0: the carrier's linear line has the unit length"},
        {0.0, 783, 50, white, "index 0: and no more"},
        {0.0, 783, 340, blue, "index 0: the carrier's logarithmic line reaches the top edge"},
        {0.0, 783, 334, white, "index 0: and stops there"},
        {0.0, 794, 200, white, "index 0: first-order sidebands have no linear line"},
        {0.0, 794, 520, white, "index 0: nor a logarithmic one"},
        {3.0, 783, 240, blue, "negative J0 points the linear carrier line down"},
        {3.0, 783, 200, white, "negative J0 leaves nothing above the baseline"},
        {1.0, 794, 180, olive, "upper first-order sideband points up"},
        {1.0, 772, 260, olive, "lower first-order sideband points down"},
        {1.0, 772, 180, white, "lower first-order sideband not up"},
        {1.0, 805, 210, olive, "upper second-order sideband points up"},
        {1.0, 761, 210, olive, "lower second-order sideband points up too"},
        {0.2, 816, 500, olive, "index 0.2: J3 = 1.7e-4 gets its logarithmic line"},
        {0.2, 827, 535, white, "index 0.2: J4 = 4.2e-6 gets none (it would reach below the bottom edge)"},
        {0.2, 739, 535, white, "index 0.2: nor its lower partner"},
    };
    for (const Probe& probe : probes) {
        Canvas canvas(984, 661);
        drawSpectrum(canvas.dc, 984, 661, bluePen, olivePen, probe.index);
        EXPECT_EQ(canvas.surface.pixel(probe.x, probe.y), probe.expected) << probe.what;
    }

    // On the graticule the carrier's logarithmic line lies on the green centre line: NOT(blue XOR green).
    Canvas canvas(984, 661);
    drawSpectrumGraticule(canvas.dc, 984, 661, greenPen);
    drawSpectrum(canvas.dc, 984, 661, bluePen, olivePen, 0.0);
    EXPECT_EQ(canvas.surface.pixel(783, 430), red);
}

TEST_F(PhaseModulationDrawing, PhasorsDrawnTwiceRestoreEveryPixel) {
    for (const Size& size : sizes) {
        for (double index : {0.0, 0.2, 1.0, 3.0}) {
            for (int step : {0, 1, 90, 1711}) {
                SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << ", index " << index
                                                << ", step " << step);
                Canvas canvas(size.surfaceWidth, size.surfaceHeight);
                drawSpectrumGraticule(canvas.dc, size.width, size.height, greenPen);
                const Surface before = canvas.surface;
                drawPhasors(canvas.dc, size.width, size.height, bluePen, redPen, blackPen, index, step);
                if (size.fits) {
                    EXPECT_TRUE(anyPixelDiffers(canvas.surface, before));
                }
                drawPhasors(canvas.dc, size.width, size.height, bluePen, redPen, blackPen, index, step);
                EXPECT_EQ(canvas.surface.pixels(), before.pixels());
            }
        }
    }
}

TEST_F(PhaseModulationDrawing, IndexZeroIsTheCarrierWithTheResultantOverIt) {
    // 984 x 661: origin (328, 264), unit length 165, so the carrier's tip is at (328, 99).
    Canvas canvas(984, 661);
    drawPhasors(canvas.dc, 984, 661, bluePen, redPen, blackPen, 0.0, 37);
    const Color blueThenBlack = 0x00FFFF;  // NOT(black XOR blue): the resultant over the carrier
    EXPECT_EQ(canvas.surface.pixel(328, 180), blueThenBlack);
    EXPECT_EQ(canvas.surface.pixel(328, 96), white);
    // The carrier's arrowhead and the resultant's upright one are the same two strokes.
    EXPECT_EQ(canvas.surface.pixel(332, 103), blueThenBlack);
    EXPECT_EQ(canvas.surface.pixel(324, 103), blueThenBlack);
    for (Color pixel : canvas.surface.pixels()) {
        ASSERT_NE(pixel, red) << "a sideband of zero length was drawn";
    }
}

// At step 0 the odd pairs cancel and every even pair adds twice its truncated length along the carrier.
POINT chainEndAtStepZero(int width, int height, double index) {
    const double r = height / 4;
    int y = (2 * height) / 5 - static_cast<int>(besselJ0(index) * r);
    for (int n = 2; n <= 7; n += 2) {
        y -= 2 * static_cast<int>(besselJn(n, index) * r);
    }
    return {width / 3, y};
}

TEST_F(PhaseModulationDrawing, ResultantAngleAtStepZero) {
    // 1000 x 650: origin (333, 260), unit length 162.
    struct Case {
        double index;
        double alpha;
    };
    for (const Case& c : {Case{0.2, 0.0}, Case{1.0, 0.0}, Case{3.0, 0.2228}}) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        const POINT end = chainEndAtStepZero(1000, 650, c.index);
        const double alpha = resultantAngle(end, 333, 260, 162);
        EXPECT_NEAR(alpha, c.alpha, 1e-3);

        // The drawing ends on the tip of the resultant's second arrowhead stroke, which shows the angle.
        Canvas canvas(1000, 650);
        drawPhasors(canvas.dc, 1000, 650, bluePen, redPen, blackPen, c.index, 0);
        POINT last;
        GetCurrentPositionEx(canvas.dc, &last);
        EXPECT_EQ(last.x, end.x + static_cast<int>(10 * std::sin(alpha - 0.7853403141361257)));
        EXPECT_EQ(last.y, end.y + static_cast<int>(10 * std::cos(alpha - 0.7853403141361257)));
    }
    // Index 3 ends the truncated chain 158 pixels above the origin.
    EXPECT_EQ(chainEndAtStepZero(1000, 650, 3.0).y, 260 - 158);
}

TEST(ResultantAngle, TakesTheHeightAloneAndIgnoresSmallOrUndefinedAngles) {
    struct Case {
        POINT end;
        double unitLength;
        double alpha;
        const char* what;
    };
    const double quarterTurn = std::acos(0.0);
    const Case cases[] = {
        {{0, -100}, 100, 0.0, "straight up"},
        {{-100, 0}, 100, quarterTurn, "level with the origin, on the left"},
        {{100, 0}, 100, -quarterTurn, "level with the origin, on the right: clockwise"},
        {{0, 100}, 100, 2 * quarterTurn, "straight down"},
        {{30, -98}, 100, 0.0, "acos 0.98 = 0.20 is below 0.21"},
        {{30, -97}, 100, -std::acos(0.97), "acos 0.97 = 0.245 is kept"},
        {{0, -120}, 100, 0.0, "more than the unit length above: no angle"},
        {{0, 120}, 100, 0.0, "more than the unit length below: no angle"},
        {{5, -5}, 0, 0.0, "zero unit length"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(resultantAngle(c.end, 0, 0, c.unitLength), c.alpha) << c.what;
    }
}

}  // namespace
