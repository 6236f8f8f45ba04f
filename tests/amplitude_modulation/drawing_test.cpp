// The drawings of amplitude-modulation in the running program at its usual 984 x 661 client area: the
// rotating vectors and how they toggle, and the spectrum display's readouts and line heights at the
// percentages that matter.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "backends/headless/headless.h"
#include "controller.h"
#include "gdi/gdi.h"
#include "picture_search.h"
#include "shell.h"
#include "vectors.h"

namespace {

using namespace amtest;

// A pixel of the colour within `reach` pixels of (x, y): wide lines may fall either side of their axis.
bool colourNear(const Surface& picture, Color color, int x, int y, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (picture.contains(x + dx, y + dy) && picture.pixel(x + dx, y + dy) == color) {
                return true;
            }
        }
    }
    return false;
}

// At 984 x 661 and 50 % AM: the carrier from (328, 396) up to its tip (328, 264); sideband vectors 33
// pixels long, at phase 0 the upper one pointing right and the lower one left, arrowheads pointing back.
TEST(Vectors, DrawnTwiceTheSidebandsVanishAndTheCarrierStays) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.at(100, [&] {
        ASSERT_EQ(clientWidth, 984);
        ASSERT_EQ(clientHeight, 661);
        const Surface painted = screen();
        EXPECT_TRUE(colourNear(painted, black, 328, 330));
        EXPECT_TRUE(colourNear(painted, blue, 345, 264));  // upper sideband, right of the tip
        EXPECT_TRUE(colourNear(painted, blue, 311, 264));  // lower sideband, left of the tip
        EXPECT_TRUE(colourNear(painted, blue, 356, 259));  // an arrowhead stroke back from (361, 264)
        EXPECT_TRUE(colourNear(painted, blue, 300, 269));  // and one from (295, 264)
        EXPECT_FALSE(colourNear(painted, blue, 328, 240, 3));

        drawVectors(programWindow());
        const Surface toggled = screen();
        for (auto [x, y] : {std::pair{345, 264}, {311, 264}, {356, 259}, {300, 269}}) {
            EXPECT_FALSE(colourNear(toggled, blue, x, y)) << x << ", " << y;
        }
        EXPECT_TRUE(colourNear(toggled, black, 328, 330));
        EXPECT_TRUE(colourNear(toggled, black, 328, 390));
        EXPECT_TRUE(colourNear(toggled, black, 323, 269));  // the carrier's arrowhead

        drawVectors(programWindow());
        expectSamePicture(screen(), painted, "vectors_drawn_twice_more");
    });
    // Turned a quarter of a modulation cycle on and back: still the same picture once toggled twice.
    host.at(200, [&] {
        const Surface before = screen();
        drawVectors(programWindow());
        vectorPhase = 1000;
        drawVectors(programWindow());
        drawVectors(programWindow());
        vectorPhase = 0;
        drawVectors(programWindow());
        expectSamePicture(screen(), before, "vectors_turned_and_back");
    });
    host.requestClose(300);
    EXPECT_EQ(runProgram(), 0);
}

struct SpectrumCase {
    const char* name;
    int key;      // VK_UP or VK_DOWN, pressed `presses` times from 50 %
    int presses;  // in the ready state
    const char* percent;
    const char* decibels;
    int linearSideband;  // line heights in pixels at 984 x 661 (division height 11, graticule 110)
    int logSideband;
};

void PrintTo(const SpectrumCase& c, std::ostream* out) {
    *out << c.name;
}

class SpectrumReadouts : public testing::TestWithParam<SpectrumCase> {};

// The rows of `picture` from `top` to `bottom` between `left` and the right edge.
Surface band(const Surface& picture, int left, int top, int bottom) {
    Surface part(picture.width() - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < picture.width(); ++x) {
            part.pixel(x - left, y - top) = picture.pixel(x, y);
        }
    }
    return part;
}

// Counts the black pixels of a spectral line from its baseline upward.
int lineHeightAt(const Surface& picture, int x, int baseline) {
    int height = 0;
    while (baseline - height >= 0 && picture.pixel(x, baseline - height) == black) {
        ++height;
    }
    return height;
}

TEST_P(SpectrumReadouts, ShowThePercentageTheDecibelsAndTheLines) {
    const SpectrumCase c = GetParam();
    auto& host = modlab::headless::installHeadlessBackend();
    for (int press = 0; press < c.presses; ++press) {
        host.pressKey(100 + 10 * press, c.key);
    }
    host.at(100 + 10 * c.presses + 50, [&] {
        const Surface picture = screen();
        ASSERT_EQ(picture.width(), 984);
        ASSERT_EQ(picture.height(), 661);
        // Left edge 738, division width 12, text step 16; lines at 780 (lower), 798 (carrier), 816.
        const int left = 738, step = 16;

        // The readouts as they should read, written in the program's own font at the same places.
        Surface expected(picture.width(), picture.height());
        HDC dc = modlab::gdi::createDeviceContext(expected);
        SelectObject(dc, smallFont);
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        const std::string percent = std::string("Percent AM = ") + c.percent + "  ";
        const std::string decibels = std::string(c.decibels) + " dB down  ";
        TextOutA(dc, left, 3 * step, "AMPLITUDE MODULATION", 20);
        TextOutA(dc, left, 4 * step, percent.c_str(), (int)percent.size());
        TextOutA(dc, left, 5 * step, "Sidebands are", 13);
        TextOutA(dc, left + 15, 6 * step, decibels.c_str(), (int)decibels.size());
        modlab::gdi::deleteDeviceContext(dc);
        const int bottom = 6 * step + metrics.tmHeight;
        expectSamePicture(band(picture, left, 3 * step, bottom), band(expected, left, 3 * step, bottom),
                          std::string("readouts_") + c.name);

        const int linearBaseline = 661 / 2 + 40, logBaseline = (7 * 661) / 8;
        EXPECT_EQ(lineHeightAt(picture, 780, linearBaseline), c.linearSideband);
        EXPECT_EQ(lineHeightAt(picture, 816, linearBaseline), c.linearSideband);
        EXPECT_EQ(lineHeightAt(picture, 780, logBaseline), c.logSideband);
        EXPECT_EQ(lineHeightAt(picture, 816, logBaseline), c.logSideband);
        EXPECT_EQ(lineHeightAt(picture, 798, logBaseline), 100);     // 9.1 divisions
        EXPECT_EQ(lineHeightAt(picture, 798, linearBaseline), 110);  // full scale
    });
    host.requestClose(100 + 10 * c.presses + 100);
    EXPECT_EQ(runProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Percentages, SpectrumReadouts,
                         testing::Values(SpectrumCase{"At10Percent", VK_DOWN, 8, "10.0", "26.0", 5, 71},
                                         SpectrumCase{"At50Percent", VK_DOWN, 0, "50.0", "12.0", 27, 86},
                                         SpectrumCase{"At100Percent", VK_UP, 10, "100.0", "6.0", 55, 93},
                                         // -0.0: the value is -0.0206, printed with its sign.
                                         SpectrumCase{"At200Percent", VK_UP, 30, "200.0", "-0.0", 110, 100}),
                         [](const testing::TestParamInfo<SpectrumCase>& testCase) {
                             return testCase.param.name;
                         });

}  // namespace
