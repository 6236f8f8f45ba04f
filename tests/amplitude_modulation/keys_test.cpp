// The five keys of amplitude-modulation in the running program: the arrow keys within their bounds and
// only before the first step, the Down key's erase-then-draw, F1 starting over, and unlisted keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "backends/headless/headless.h"
#include "controller.h"
#include "picture_search.h"
#include "shell.h"

namespace {

using namespace amtest;

std::string percentReadout() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 200 * sidebandAmplitude);
    return text;
}

struct ArrowCase {
    const char* name;
    int key;
    int pressesToBound;  // from 50 %
    const char* readout;
    double bound;
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class ArrowKeyBounds : public testing::TestWithParam<ArrowCase> {};

// Up draws over the shorter old lines, Down erases the display before drawing it shorter: either way the
// screen afterwards is exactly what a fresh paint shows.
TEST_P(ArrowKeyBounds, ReachTheirBoundAndLeaveThePictureOfAFreshPaint) {
    const ArrowCase c = GetParam();
    auto& host = modlab::headless::installHeadlessBackend();
    int t = 100;
    for (int press = 0; press < c.pressesToBound; ++press) {
        host.pressKey(t += 10, c.key);
    }
    host.at(t += 5, [&] {
        EXPECT_EQ(percentReadout(), c.readout);
        EXPECT_NEAR(sidebandAmplitude, c.bound, 1e-12);
    });
    host.pressKey(t += 10, c.key);
    Surface afterKeys;
    host.at(t += 5, [&] {
        EXPECT_EQ(sidebandAmplitude, c.bound);
        afterKeys = screen();
        InvalidateRect(programWindow(), NULL, TRUE);
    });
    host.at(t += 10, [&] { expectSamePicture(screen(), afterKeys, std::string("arrows_") + c.name); });
    host.requestClose(t + 10);
    EXPECT_EQ(runProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ArrowKeyBounds,
                         testing::Values(ArrowCase{"Up", VK_UP, 30, "200.0", 1.0},
                                         ArrowCase{"Down", VK_DOWN, 8, "10.0", 0.05}),
                         [](const testing::TestParamInfo<ArrowCase>& testCase) {
                             return testCase.param.name;
                         });

// From 200 % all the way down to 10 %: every Down erases the longer lines it replaces.
TEST(ArrowKeys, DownFrom200To10LeavesNoTraceOfTheLongerLines) {
    auto& host = modlab::headless::installHeadlessBackend();
    int t = 100;
    for (int press = 0; press < 30; ++press) {
        host.pressKey(t += 10, VK_UP);
    }
    for (int press = 0; press < 38; ++press) {
        host.pressKey(t += 10, VK_DOWN);
    }
    Surface afterKeys;
    host.at(t += 5, [&] {
        EXPECT_EQ(percentReadout(), "10.0");
        afterKeys = screen();
        InvalidateRect(programWindow(), NULL, TRUE);
    });
    host.at(t += 10, [&] { expectSamePicture(screen(), afterKeys, "down_from_200"); });
    host.requestClose(t + 10);
    EXPECT_EQ(runProgram(), 0);
}

TEST(ArrowKeys, ActOnlyBeforeTheFirstStepUntilF1) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, VK_RETURN);
    host.pressKey(200, VK_RETURN);  // paused after some steps
    Surface paused;
    host.at(300, [&] {
        ASSERT_GT(sweepTime, 0);
        paused = screen();
    });
    host.pressKey(400, VK_UP);
    host.pressKey(450, VK_DOWN);
    host.pressKey(460, VK_F3);  // not one of the program's keys
    host.pressKey(470, VK_SPACE);
    host.at(500, [&] {
        EXPECT_EQ(sidebandAmplitude, 0.25);
        EXPECT_EQ(running, 0);
        expectSamePicture(screen(), paused, "arrows_while_paused");
    });
    host.pressKey(600, VK_RETURN);
    host.pressKey(700, VK_DOWN);
    host.at(750, [&] {
        EXPECT_EQ(running, 1);
        EXPECT_EQ(sidebandAmplitude, 0.25);
    });
    host.pressKey(800, VK_F1);
    host.pressKey(900, VK_UP);
    host.at(950, [&] { EXPECT_EQ(sidebandAmplitude, 0.275); });
    host.requestClose(1000);
    EXPECT_EQ(runProgram(), 0);
}

// F1 in the middle of a sweep: the traces go, the vectors return to phase 0, the percentage stays, and
// the program waits for ENTER with exactly the picture it showed before the sweep.
TEST(F1, StartsOverKeepingThePercentageAndWaitsForEnter) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, VK_UP);
    Surface ready;
    host.at(150, [&] { ready = screen(); });
    host.pressKey(200, VK_RETURN);
    host.pressKey(1500, VK_F1);
    host.at(1600, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(sweepTime, 0);
        EXPECT_EQ(vectorPhase, 0);
        EXPECT_EQ(sidebandAmplitude, 0.275);
        expectSamePicture(screen(), ready, "after_f1");
    });
    host.at(2600, [&] {
        EXPECT_EQ(sweepTime, 0);
        expectSamePicture(screen(), ready, "waiting_after_f1");
    });
    host.pressKey(2700, VK_RETURN);
    host.at(2800, [&] { EXPECT_GT(sweepTime, 0); });
    host.requestClose(2900);
    EXPECT_EQ(runProgram(), 0);
}

}  // namespace
