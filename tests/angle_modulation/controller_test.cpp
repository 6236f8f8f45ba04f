// The whole program on the headless backend (the build that runs at once): the run of 240 ticks and the
// single steps after it, the keys, the dialog pause, repaints and resizes during a run, and the start-up
// and shutdown of the window.
#include <cmath>

#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "controller.h"
#include "fm_traces.h"
#include "gdi/gdi.h"
#include "picture_checks.h"
#include "program_run.h"
#include "shell.h"
#include "user/user.h"

namespace {

// The headless window's client area: 1000 x 700 less the frame.
const int width = 984, height = 661;
const int centreX = width / 2, indicatorRow = (3 * height) / 4;

// Timer 1 ticks every 50 ms from start-up; tick k brings the position to 3k. Checks are made between
// ticks.
std::int64_t afterTick(int tick) {
    return 50 * tick + 10;
}

TEST(AngleModulation, ARunEndsAt720AndEnterThenAddsOneStepAtATime) {
    const std::size_t objectsBefore = modlab::gdi::liveObjectCount();
    auto& host = modlab::headless::installHeadlessBackend();
    host.at(10, [] {
        EXPECT_EQ(running, 1);
        EXPECT_EQ(position, 0);
        expectOneArrowAt(screen(), centreX, indicatorRow, width / 4);
    });
    host.at(afterTick(239), [] {
        EXPECT_EQ(running, 1);
        EXPECT_EQ(position, 717);
    });
    host.at(afterTick(240), [] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 720);
        // The arrow is back at the centre, alone.
        expectOneArrowAt(screen(), centreX, indicatorRow, width / 4);
    });
    host.at(afterTick(250), [] { EXPECT_EQ(position, 720); });
    host.pressKey(afterTick(250), VK_RETURN);
    host.at(afterTick(252), [] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 723);
        expectOneArrowAt(screen(), expectedTipX(width, 723), indicatorRow, width / 4);
    });
    host.pressKey(afterTick(253), VK_RETURN);
    host.at(afterTick(255), [] { EXPECT_EQ(position, 726); });
    host.pressKey(afterTick(256), VK_F1);
    host.at(afterTick(257), [] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 0);
        EXPECT_EQ(tracePixelCount(screen()), 0);
        expectOneArrowAt(screen(), centreX, indicatorRow, width / 4);
    });
    host.requestClose(afterTick(260));

    EXPECT_EQ(runProgram(), 0);
    // Every pen and font went with the window.
    EXPECT_EQ(modlab::gdi::liveObjectCount(), objectsBefore);
}

TEST(AngleModulation, EnterPausesAndResumesAndOtherKeysAreSwallowed) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(afterTick(10), VK_RETURN);
    host.at(afterTick(12), [] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 30);
    });
    // Keys the program does not list change nothing.
    for (int key : {VK_F2, VK_UP, VK_DOWN, VK_SPACE, VK_ESCAPE, VK_F4}) {
        host.pressKey(afterTick(13), key);
    }
    host.at(afterTick(15), [] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 30);
    });
    host.pressKey(afterTick(15), VK_RETURN);
    host.at(afterTick(17), [] {
        EXPECT_EQ(running, 1);
        EXPECT_EQ(position, 36);
    });
    // A held ENTER toggles with every repeat: three messages leave the run paused.
    host.keyDown(afterTick(18), VK_RETURN);
    host.keyDown(afterTick(18) + 5, VK_RETURN, true);
    host.keyDown(afterTick(18) + 10, VK_RETURN, true);
    host.keyUp(afterTick(18) + 15, VK_RETURN);
    host.at(afterTick(21), [] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 39);
    });
    host.requestClose(afterTick(22));
    EXPECT_EQ(runProgram(), 0);
}

TEST(AngleModulation, F3PausesForTheDialogAndEnterResumesAtTheSamePosition) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(afterTick(20), VK_F3);
    host.at(afterTick(22), [] {
        EXPECT_NE(modlab::user::activeDialog(), nullptr);
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 60);
    });
    // Escape asks to cancel, which the dialog ignores.
    host.pressKey(afterTick(25), VK_ESCAPE);
    host.at(afterTick(26), [] { EXPECT_NE(modlab::user::activeDialog(), nullptr); });
    // ENTER goes to the dialog, whose OK button has the focus: it closes, and the run stays paused.
    host.pressKey(afterTick(30), VK_RETURN);
    host.at(afterTick(32), [] {
        EXPECT_EQ(modlab::user::activeDialog(), nullptr);
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 60);
    });
    host.pressKey(afterTick(32) + 5, VK_RETURN);
    host.at(afterTick(34), [] {
        EXPECT_EQ(running, 1);
        EXPECT_EQ(position, 66);
        expectOneArrowAt(screen(), expectedTipX(width, 66), indicatorRow, width / 4);
    });
    host.requestClose(afterTick(35));
    EXPECT_EQ(runProgram(), 0);
}

TEST(AngleModulation, ARepaintDuringARunLeavesOneArrowAfterTheNextTick) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.at(afterTick(30), [] {
        ASSERT_EQ(position, 90);
        InvalidateRect(modlab::user::mainWindow(), NULL, TRUE);
    });
    host.at(afterTick(30) + 5, [] {
        // The repaint erased the traces and drew the arrow where the next tick's first call draws it.
        EXPECT_EQ(tracePixelCount(screen()), 0);
        expectOneArrowAt(screen(), expectedTipX(width, 90), indicatorRow, width / 4);
    });
    host.at(afterTick(31), [] {
        EXPECT_EQ(position, 93);
        EXPECT_GT(tracePixelCount(screen()), 0);
        expectOneArrowAt(screen(), expectedTipX(width, 93), indicatorRow, width / 4);
    });
    // Paused, a repaint and the resumed run leave one arrow too.
    host.pressKey(afterTick(32), VK_RETURN);
    host.at(afterTick(33), [] { InvalidateRect(modlab::user::mainWindow(), NULL, TRUE); });
    host.pressKey(afterTick(34), VK_RETURN);
    host.at(afterTick(36), [] {
        EXPECT_EQ(position, 102);
        expectOneArrowAt(screen(), expectedTipX(width, 102), indicatorRow, width / 4);
    });
    host.requestClose(afterTick(37));
    EXPECT_EQ(runProgram(), 0);
}

TEST(AngleModulation, AfterAResizeTheRunContinuesFromTheOldPointsOnTheOldArrowRow) {
    auto& host = modlab::headless::installHeadlessBackend();
    const int newWidth = 1200, newHeight = 800;
    POINT oldEnd = {};
    host.at(afterTick(30), [&] { oldEnd = modulatingPoint; });
    host.resize(afterTick(30) + 5, newWidth, newHeight);
    host.at(afterTick(31), [&] {
        ASSERT_EQ(position, 93);
        // The new segment runs from the old end to the point of position 93 in the new geometry.
        const int x = newWidth / 4 + static_cast<int>(newWidth * 0.001 * 93);
        const int y = newHeight / 4 - static_cast<int>((newHeight / 9) * std::sin(93 / 57.3));
        EXPECT_EQ(modulatingPoint.x, x);
        EXPECT_EQ(modulatingPoint.y, y);
        EXPECT_EQ(screen().pixel(oldEnd.x, oldEnd.y), 0x0000FFu);
        // One arrow, on the row of the run's start; none on the new scale.
        expectOneArrowAt(screen(), expectedTipX(newWidth, 93), indicatorRow, newWidth / 4);
        expectNoArrowBelow(screen(), (3 * newHeight) / 4, newWidth / 4);
    });
    // F1 starts over in the new geometry.
    host.pressKey(afterTick(32), VK_F1);
    host.pressKey(afterTick(33), VK_RETURN);
    host.at(afterTick(35), [&] {
        EXPECT_EQ(position, 6);
        expectOneArrowAt(screen(), expectedTipX(newWidth, 6), (3 * newHeight) / 4, newWidth / 4);
    });
    host.requestClose(afterTick(36));
    EXPECT_EQ(runProgram(), 0);
}

TEST(AngleModulation, MinimisedTheRunGoesOnAndTheRestoredPictureHasOneArrow) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.minimize(afterTick(10));
    host.at(afterTick(11), [] { EXPECT_EQ(clientWidth, 0); });
    host.restore(afterTick(20));
    host.at(afterTick(21), [] {
        EXPECT_EQ(running, 1);
        EXPECT_EQ(position, 63);
        expectOneArrowAt(screen(), expectedTipX(width, 63), indicatorRow, width / 4);
    });
    host.requestClose(afterTick(22));
    EXPECT_EQ(runProgram(), 0);
}

TEST(AngleModulation, TimerRefusedRetryThenCancelEndsBeforeTheWindowIsShown) {
    modlab::headless::Options options;
    options.refusedTimers = 3;
    auto& host = modlab::headless::installHeadlessBackend(options);
    host.answerMessageBoxes({IDRETRY, IDCANCEL});
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(host.shownMessageBoxes().size(), 2u);
    EXPECT_EQ(host.shownMessageBoxes()[0].caption, "Angle Modulation");
    EXPECT_EQ(host.presentedSurface(), nullptr);
}

}  // namespace
