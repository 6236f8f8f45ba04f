// amplitude-modulation-long on the headless backend: it sweeps as soon as its window opens, 5002 steps
// ending the traces at x = 505 at any window size, and F1 makes it wait for ENTER like the other build.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "backends/headless/headless.h"
#include "controller.h"
#include "gdi/gdi.h"
#include "picture_search.h"
#include "shell.h"

namespace {

using namespace amtest;

// 5002 steps at least 3 ms apart from start-up are over well before this.
const int sweepOver = 5002 * 3 + 1000;

struct WindowSize {
    int width, height;  // 0 x 0: the client area the 1000 x 700 window gets (984 x 661)
};

void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

class LongSweep : public testing::TestWithParam<WindowSize> {};

TEST_P(LongSweep, StartsWithoutAKeyTakes5002StepsAndEndsTheTracesAtX505) {
    const WindowSize size = GetParam();
    auto& host = modlab::headless::installHeadlessBackend();
    host.at(50, [&] {
        EXPECT_EQ(running, 1);
        EXPECT_GT(sweepTime, 0);
    });
    if (size.width != 0) {
        // The repaint wipes the first segments; the rest goes on at the new size.
        host.resize(60, size.width, size.height);
    }
    host.at(sweepOver, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(vectorPhase, 3 * 5002);
        EXPECT_EQ(sweepTime, 15000 + 3);
        const int last = rightmostColumnOf(screen(), red, 0, (3 * clientWidth) / 4, clientHeight / 20,
                                           (7 * clientHeight) / 20);
        EXPECT_GE(last, 504);
        EXPECT_LE(last, 506);
    });
    host.requestClose(sweepOver + 100);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(modlab::gdi::liveObjectCount(), 0u);
    EXPECT_EQ(modlab::gdi::liveDeviceContextCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LongSweep, testing::Values(WindowSize{0, 0}, WindowSize{1600, 900}),
                         [](const testing::TestParamInfo<WindowSize>& testCase) {
                             return testCase.param.width == 0 ? std::string("Default")
                                                              : std::to_string(testCase.param.width) + "x" +
                                                                    std::to_string(testCase.param.height);
                         });

TEST(LongBuild, F1KeepsThePercentageAndWaitsForEnter) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(500, VK_F1);
    host.at(600, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(sweepTime, 0);
        EXPECT_EQ(vectorPhase, 0);
    });
    // Only now can the percentage change, and nothing moves until ENTER.
    host.pressKey(700, VK_UP);
    host.at(800, [&] { EXPECT_EQ(sidebandAmplitude, 0.275); });
    host.pressKey(900, VK_F1);
    host.at(1000, [&] {
        EXPECT_EQ(sidebandAmplitude, 0.275);
        EXPECT_EQ(sweepTime, 0);
    });
    host.at(2000, [&] { EXPECT_EQ(sweepTime, 0); });
    host.pressKey(2100, VK_RETURN);
    host.at(2200, [&] {
        EXPECT_EQ(running, 1);
        EXPECT_GT(sweepTime, 0);
    });
    host.requestClose(2300);
    EXPECT_EQ(runProgram(), 0);
}

}  // namespace
