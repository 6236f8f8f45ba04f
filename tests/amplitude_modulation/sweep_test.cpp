// Whole sweeps of amplitude-modulation on the headless backend's virtual clock: where the traces start
// and end at any window size, ENTER after the end, pausing and resuming (also through the supporting-text
// dialog), and a window minimised in the middle of a sweep. Each test case runs in a process of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "backends/headless/headless.h"
#include "controller.h"
#include "gdi/gdi.h"
#include "picture_search.h"
#include "shell.h"
#include "user/user.h"
#include "vectors.h"

namespace {

using namespace amtest;

// ENTER at 100 ms; 3002 steps at least 3 ms apart are over well before this.
const int sweepOver = 100 + 3002 * 3 + 500;

struct WindowSize {
    int width, height;  // 0 x 0: the client area the 1000 x 700 window gets (984 x 661)
};

void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

class FullSweep : public testing::TestWithParam<WindowSize> {};

TEST_P(FullSweep, Takes3002StepsAndEndsTheTracesAtX305) {
    const WindowSize size = GetParam();
    auto& host = modlab::headless::installHeadlessBackend();
    if (size.width != 0) {
        host.resize(50, size.width, size.height);
    }
    host.pressKey(100, VK_RETURN);
    host.at(sweepOver, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(vectorPhase, 3 * 3002);  // one increment per step
        EXPECT_EQ(sweepTime, 9000 + 3);
        // The modulated carrier (red) runs from time -3 to time 9000, at 30 time units per pixel from x = 5.
        // Nothing else left of the key legend, at three quarters of the width, is red.
        const Surface picture = screen();
        EXPECT_EQ(picture.width(), size.width != 0 ? size.width : 984);
        const int top = clientHeight / 20, bottom = (7 * clientHeight) / 20;
        const int last = rightmostColumnOf(picture, red, 0, (3 * clientWidth) / 4, top, bottom);
        EXPECT_GE(last, 304);
        EXPECT_LE(last, 306);
        const int first = leftmostColumnOf(picture, red, 0, (3 * clientWidth) / 4, top, bottom);
        EXPECT_GE(first, 4);
        EXPECT_LE(first, 6);
    });
    host.requestClose(sweepOver + 100);
    EXPECT_EQ(runProgram(), 0);
    // Every pen, font and device context made along the way is gone.
    EXPECT_EQ(modlab::gdi::liveObjectCount(), 0u);
    EXPECT_EQ(modlab::gdi::liveDeviceContextCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FullSweep,
                         testing::Values(WindowSize{0, 0}, WindowSize{1600, 900}, WindowSize{700, 500}),
                         [](const testing::TestParamInfo<WindowSize>& testCase) {
                             return testCase.param.width == 0 ? std::string("Default")
                                                              : std::to_string(testCase.param.width) + "x" +
                                                                    std::to_string(testCase.param.height);
                         });

TEST(SweepEnd, EnterAfterTheEndTurnsTheVectorsByOneIncrementOnly) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, VK_RETURN);
    Surface endedWithoutVectors;
    host.at(sweepOver, [&] {
        ASSERT_EQ(vectorPhase, 9006);
        // The ended picture with its sideband vectors toggled off, then back on.
        drawVectors(programWindow());
        endedWithoutVectors = screen();
        drawVectors(programWindow());
    });
    for (int press = 1; press <= 2; ++press) {
        const int at = sweepOver + 1000 * press;
        host.pressKey(at, VK_RETURN);
        host.at(at + 500, [&, press] {
            EXPECT_EQ(running, 0);
            EXPECT_EQ(sweepTime, 9003);
            EXPECT_EQ(vectorPhase, 9006 + 3 * press);
            // Take the vectors off at their new phase: what remains is exactly the ended picture.
            drawVectors(programWindow());
            expectSamePicture(screen(), endedWithoutVectors, "after_enter_at_the_end");
            drawVectors(programWindow());
        });
    }
    host.requestClose(sweepOver + 3000);
    EXPECT_EQ(runProgram(), 0);
}

// A sweep paused twice, once with ENTER and once by the supporting-text dialog, ends with the same
// picture as a sweep that ran straight through: the traces go on from where they stopped, without a gap.
TEST(SweepPause, PausedAndResumedSweepEndsLikeAnUninterruptedOne) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, VK_RETURN);
    host.pressKey(2000, VK_RETURN);
    int pausedTime = 0, pausedPhase = 0;
    host.at(2300, [&] {
        EXPECT_EQ(running, 0);
        pausedTime = sweepTime;
        pausedPhase = vectorPhase;
        EXPECT_GT(pausedTime, 0);
    });
    host.at(2900, [&] {
        EXPECT_EQ(sweepTime, pausedTime);  // nothing moves while paused
        EXPECT_EQ(vectorPhase, pausedPhase);
    });
    host.pressKey(3000, VK_RETURN);

    host.pressKey(4000, VK_F2);
    host.at(4200, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_NE(modlab::user::activeDialog(), nullptr) << "F2 opens the supporting-text dialog";
    });
    host.pressKey(4300, VK_RETURN);  // OK has the focus
    int timeAfterDialog = 0;
    host.at(4400, [&] {
        EXPECT_EQ(modlab::user::activeDialog(), nullptr);
        EXPECT_EQ(running, 0);  // the dialog leaves the sweep paused
        timeAfterDialog = sweepTime;
    });
    host.at(4900, [&] { EXPECT_EQ(sweepTime, timeAfterDialog); });
    host.pressKey(5000, VK_RETURN);

    const int interruptedOver = sweepOver + 2000 + 1000;
    Surface interrupted;
    host.at(interruptedOver, [&] {
        EXPECT_EQ(vectorPhase, 9006);
        interrupted = screen();
    });
    // Start over and sweep straight through.
    host.pressKey(interruptedOver + 100, VK_F1);
    host.pressKey(interruptedOver + 200, VK_RETURN);
    const int straightOver = interruptedOver + 200 + sweepOver;
    host.at(straightOver, [&] {
        EXPECT_EQ(vectorPhase, 9006);
        expectSamePicture(screen(), interrupted, "paused_and_resumed_sweep");
    });
    host.requestClose(straightOver + 100);
    EXPECT_EQ(runProgram(), 0);
}

TEST(SweepPause, ResumedSweepWaitsAFullStepIntervalAfterEnter) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, VK_RETURN);
    host.pressKey(1000, VK_RETURN);
    int pausedPhase = 0;
    host.at(5000, [&] { pausedPhase = vectorPhase; });
    // After a long pause no step runs for the 3 ms after ENTER (no catching up), then they go on.
    host.pressKey(6000, VK_RETURN);
    host.at(6002, [&] { EXPECT_EQ(vectorPhase, pausedPhase); });
    host.at(6100, [&] { EXPECT_GT(vectorPhase, pausedPhase); });
    host.requestClose(6200);
    EXPECT_EQ(runProgram(), 0);
}

// Minimised, the window is 0 x 0 while the sweep goes on; nothing breaks and the sweep ends as usual.
TEST(SweepWindow, MinimisedInTheMiddleOfASweep) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, VK_RETURN);
    host.minimize(2000);
    host.at(2500, [&] {
        EXPECT_EQ(clientWidth, 0);
        EXPECT_EQ(clientHeight, 0);
    });
    host.restore(3000);
    host.at(sweepOver, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(vectorPhase, 9006);
        EXPECT_EQ(clientWidth, 984);
        // The restore repainted the window: the traces go on from where they were at that moment.
        const int last = rightmostColumnOf(screen(), red, 0, (3 * clientWidth) / 4, clientHeight / 20,
                                           (7 * clientHeight) / 20);
        EXPECT_GE(last, 304);
        EXPECT_LE(last, 306);
    });
    host.requestClose(sweepOver + 100);
    EXPECT_EQ(runProgram(), 0);
}

// With no performance counter there is nothing to pace the sweep with: the program ends with -1.
TEST(SweepStartUp, NoPerformanceCounterEndsTheProgramWithMinusOne) {
    modlab::headless::Options options;
    options.hasPerformanceCounter = false;
    modlab::headless::installHeadlessBackend(options);
    EXPECT_EQ(runProgram(), -1);
}

}  // namespace
