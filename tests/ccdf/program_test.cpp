// The whole program on the headless backend: the first screen, the arrow keys with their clamps, the
// readout's return to exactly 1.0, F1, F2, the keys and messages it ignores, every window size, and a
// clean shutdown. The window's client area is 984 x 661 unless a test resizes it.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "ccdf_test_support.h"
#include "controller.h"
#include "power_display.h"
#include "program_run.h"
#include "same_picture.h"
#include "shell.h"
#include "user/user.h"

namespace ccdf_test {
namespace {

using modlab::headless::HeadlessBackend;

// Presses `key` `times` times, 10 ms apart, from `start`; returns the time after the last press.
std::int64_t pressKeys(HeadlessBackend& host, std::int64_t start, int key, int times) {
    for (int i = 0; i < times; ++i) {
        host.pressKey(start + 10 * i, key);
    }
    return start + 10 * times;
}

// How many samples of the trace on the screen reach the criterion 1.0, counted here from the samples.
int countAtOne() {
    int count = 0;
    for (double s : powerSamples) {
        count += s >= averagePower + clientHeight * 0.05;
    }
    return count;
}
// The readout's text for that count: per thousand, floored at 0.18 %.
std::string expectedReadout() {
    const double fraction = countAtOne() * 0.001 < 0.0018 ? 0.0018 : countAtOne() * 0.001;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", fraction * 100);
    return text;
}

class CcdfProgram : public testing::Test {
  protected:
    HeadlessBackend& host = modlab::headless::installHeadlessBackend();
};

TEST_F(CcdfProgram, FirstPaintShowsTheTitlesLegendNoticeAndReadout) {
    host.at(100, [] {
        ASSERT_EQ(screen().width(), 984);
        ASSERT_EQ(screen().height(), 661);
        const Metrics title = metricsOf(titleFont), small = metricsOf(smallFont);
        // The metrics stay those of smallFont, the font measured last.
        EXPECT_EQ(lineHeight, small.lineHeight);
        EXPECT_EQ(charWidth, small.charWidth);

        const int w = clientWidth, h = clientHeight, lh = small.lineHeight;
        EXPECT_TRUE(showsAsDrawnBy(screen(), text(titleFont, TA_CENTER | TA_TOP, 0, w / 2, 5, "CCDF")));
        // The heading font is selected without measuring it: the subtitle stands one title line down.
        EXPECT_TRUE(showsAsDrawnBy(screen(), text(headingFont, TA_CENTER | TA_TOP, 0, w / 2, title.lineHeight,
                                                  "Complementary Cumulative Distribution Function")));
        const char* legend[] = {"Press up arrow to increase peak-average test level",
                                "Press down arrow to decrease peak-average test level",
                                "Press F1 to reset program", "Press F2 for supporting text"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(showsAsDrawnBy(
                screen(), text(smallFont, TA_LEFT | TA_TOP, red, w / 8, h - (5 - k) * lh, legend[k])))
                << legend[k];
        }
        // The notice's second line ends 10 pixels from the right edge.
        EXPECT_TRUE(showsAsDrawnBy(screen(), [&](HDC hdc) {
            SelectObject(hdc, smallFont);
            drawMakerNotice(hdc, w - 2 * small.charWidth, w - 10);
        }));

        const POINT anchor = Layout(w, h).readoutAnchor(286, small.charWidth);
        EXPECT_TRUE(
            showsAsDrawnBy(screen(), text(smallFont, TA_RIGHT | TA_TOP, 0, anchor.x, anchor.y, "28.6")));
    });
    EXPECT_EQ(runProgram(), 0);
}

TEST_F(CcdfProgram, ArrowKeysStepByATenthAndClampAtTheBounds) {
    Surface atBound;
    // From the start: forty Up presses reach 4.9 exactly, the fortieth by the clamp.
    std::int64_t t = pressKeys(host, 100, VK_UP, 40);
    host.at(t, [&] {
        EXPECT_EQ(peakCriterion, 4.9);
        atBound = screen();
        // The CCDF of the first trace, dot by dot, for review.
        modlab::headless::writePng(screen(), MODLAB_BINARY_DIR "/ccdf_walk_to_4.9_984x661.png");
    });
    t = pressKeys(host, t + 10, VK_UP, 1);
    host.at(t, [&] {
        EXPECT_EQ(peakCriterion, 4.9);
        expectSamePicture(screen(), atBound, "up_at_4.9");
    });

    struct {
        int key, presses;
        double criterion;
    } const sequences[] = {
        {VK_UP, 39, 4.8999999999999995}, {VK_DOWN, 5, 0.5000000000000001}, {VK_DOWN, 6, 0.5}};
    for (const auto& sequence : sequences) {
        host.pressKey(t + 10, VK_F1);
        t = pressKeys(host, t + 100, sequence.key, sequence.presses);
        host.at(t, [&] { EXPECT_EQ(peakCriterion, sequence.criterion) << sequence.presses << " presses"; });
    }
    host.at(t + 5, [&] { atBound = screen(); });
    t = pressKeys(host, t + 10, VK_DOWN, 1);
    host.at(t, [&] {
        EXPECT_EQ(peakCriterion, 0.5);
        expectSamePicture(screen(), atBound, "down_at_0.5");
    });
    EXPECT_EQ(runProgram(), 0);
}

// The rectangle left of the readout's anchor, between the power graticule and the percentage labels:
// only the readout is ever drawn there.
RECT readoutArea() {
    const Layout at(clientWidth, clientHeight);
    const POINT anchor = at.readoutAnchor(countAtOne(), charWidth);
    return RECT{at.powerRight + 3, anchor.y, anchor.x, anchor.y + 2 * lineHeight};
}

TEST_F(CcdfProgram, ReadoutReturnsWithExactlyOneButNotAfterAClamp) {
    // Three steps up, a repaint (which clears the readout), three steps down: exactly 1.0 again.
    std::int64_t t = pressKeys(host, 100, VK_UP, 3);
    host.at(t, [] { InvalidateRect(modlab::user::mainWindow(), NULL, TRUE); });
    host.at(t + 10, [] { EXPECT_EQ(inkIn(screen(), readoutArea()), 0); });
    t = pressKeys(host, t + 20, VK_DOWN, 3);
    host.at(t, [] {
        ASSERT_EQ(peakCriterion, 1.0);
        // Drawn with a key's fresh device context, so in its default font.
        const POINT anchor = Layout(clientWidth, clientHeight).readoutAnchor(countAtOne(), charWidth);
        const std::string readout = expectedReadout();
        EXPECT_TRUE(
            showsAsDrawnBy(screen(), text(NULL, TA_RIGHT | TA_TOP, 0, anchor.x, anchor.y, readout.c_str())));
    });

    // Clamped at 0.5, then as many steps up as would return from 1.0 to 1.0: close, but not 1.0.
    host.pressKey(t + 10, VK_F1);
    t = pressKeys(host, t + 20, VK_DOWN, 6);
    host.at(t, [] { InvalidateRect(modlab::user::mainWindow(), NULL, TRUE); });
    host.at(t + 10, [] { EXPECT_EQ(inkIn(screen(), readoutArea()), 0); });
    t = pressKeys(host, t + 20, VK_UP, 5);
    host.at(t, [] {
        EXPECT_NE(peakCriterion, 1.0);
        EXPECT_NEAR(peakCriterion, 1.0, 1e-9);
        EXPECT_EQ(inkIn(screen(), readoutArea()), 0);
    });
    EXPECT_EQ(runProgram(), 0);
}

TEST_F(CcdfProgram, F1StartsOverWithTheNextTraceAndAFreshReadout) {
    std::vector<double> firstTrace;
    host.at(50, [&] { firstTrace.assign(powerSamples, powerSamples + traceSampleCount); });
    // Right of the dot at 1.0, up to the CCDF graticule's right edge: where the dots of 1.1 to 1.3 stand.
    const auto laterDots = [](int countAtOneOnScreen) {
        const Layout at(clientWidth, clientHeight);
        return RECT{at.dotBox(1.0, countAtOneOnScreen).right, at.y0, at.ccdfLeft + 5 * at.ccdfColumn,
                    at.bottom};
    };
    std::int64_t t = pressKeys(host, 100, VK_UP, 3);
    host.at(t, [&] { EXPECT_GT(colourIn(screen(), laterDots(286), red), 0); });
    host.pressKey(t + 10, VK_F1);
    host.at(t + 100, [&] {
        EXPECT_EQ(peakCriterion, 1.0);
        EXPECT_NE(std::vector<double>(powerSamples, powerSamples + traceSampleCount), firstTrace);
        const POINT anchor = Layout(clientWidth, clientHeight).readoutAnchor(countAtOne(), charWidth);
        const std::string readout = expectedReadout();
        EXPECT_NE(readout, "28.6");
        EXPECT_TRUE(showsAsDrawnBy(
            screen(), text(smallFont, TA_RIGHT | TA_TOP, 0, anchor.x, anchor.y, readout.c_str())));
        // The dots of the previous trace went with the erase.
        EXPECT_EQ(colourIn(screen(), laterDots(countAtOne()), red), 0);
    });
    EXPECT_EQ(runProgram(), 0);
}

TEST_F(CcdfProgram, KeysAndMessagesItDoesNotHandleChangeNothing) {
    Surface before;
    host.at(50, [&] { before = screen(); });
    const int keys[] = {VK_RETURN, VK_LEFT, VK_RIGHT, VK_F3, VK_ESCAPE, VK_SPACE, 'A', VK_F12};
    std::int64_t t = 100;
    for (int key : keys) {
        host.pressKey(t, key);
        t += 10;
    }
    // The program has no timer; a WM_TIMER that arrives anyway gets default processing.
    host.at(t, [] { SendMessageA(modlab::user::mainWindow(), WM_TIMER, 1, 0); });
    host.at(t + 10, [&] {
        EXPECT_EQ(peakCriterion, 1.0);
        expectSamePicture(screen(), before, "after_unhandled_keys_and_timer");
    });
    EXPECT_EQ(runProgram(), 0);
}

TEST_F(CcdfProgram, F2ShowsTheSupportingTextModally) {
    Surface before;
    host.at(50, [&] { before = screen(); });
    host.pressKey(100, VK_F2);
    // While the dialog is open it has the keyboard: the arrow key does not reach the controller.
    host.pressKey(200, VK_UP);
    host.at(300, [&] {
        EXPECT_NE(modlab::user::activeDialog(), (HWND)NULL);
        EXPECT_EQ(peakCriterion, 1.0);
    });
    // ENTER presses the default button, OK.
    host.pressKey(400, VK_RETURN);
    host.at(500, [&] {
        EXPECT_EQ(modlab::user::activeDialog(), (HWND)NULL);
        expectSamePicture(screen(), before, "after_the_dialog");
    });
    host.pressKey(600, VK_UP);
    host.at(700, [] { EXPECT_EQ(peakCriterion, 1.1); });
    EXPECT_EQ(runProgram(), 0);
}

TEST_F(CcdfProgram, EveryWindowSizeIsDrawnAndNothingIsLeftBehind) {
    struct {
        int width, height;
    } const sizes[] = {{1, 1}, {2, 3}, {20, 10}, {3000, 2000}, {640, 480}};
    std::int64_t t = 100;
    for (const auto& size : sizes) {
        host.resize(t, size.width, size.height);
        host.pressKey(t + 10, VK_UP);
        host.pressKey(t + 20, VK_DOWN);
        host.pressKey(t + 30, VK_DOWN);
        t += 100;
    }
    host.at(t, [] {
        EXPECT_EQ(clientWidth, 640);
        EXPECT_EQ(clientHeight, 480);
    });
    // Minimised, the client area is 0 x 0 and keys still step the criterion; the restore repaints.
    host.minimize(t + 10);
    host.at(t + 20, [] {
        EXPECT_EQ(clientWidth, 0);
        EXPECT_EQ(clientHeight, 0);
    });
    host.pressKey(t + 30, VK_UP);
    host.pressKey(t + 40, VK_F1);
    host.restore(t + 50);
    host.at(t + 100, [] {
        EXPECT_EQ(clientWidth, 640);
        EXPECT_EQ(peakCriterion, 1.0);
        const POINT anchor = Layout(640, 480).readoutAnchor(countAtOne(), charWidth);
        const std::string readout = expectedReadout();
        EXPECT_TRUE(showsAsDrawnBy(
            screen(), text(smallFont, TA_RIGHT | TA_TOP, 0, anchor.x, anchor.y, readout.c_str())));
    });
    host.requestClose(t + 200);

    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(modlab::gdi::liveObjectCount(), 0u);
    EXPECT_EQ(modlab::gdi::liveDeviceContextCount(), 0u);
    EXPECT_EQ(modlab::user::liveWindowCount(), 0u);
}

}  // namespace
}  // namespace ccdf_test
