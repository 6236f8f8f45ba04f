// The whole program on the headless backend: the states and keys of the controller, the 50 ms ticks and
// the automatic stop, and repaints while the diagram is on the screen. Each test case runs in a process
// of its own, so the program starts from its static state every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "backends/headless/headless.h"
#include "controller.h"
#include "gdi/gdi.h"
#include "gdi/surface.h"
#include "phasors.h"
#include "program_run.h"
#include "same_picture.h"
#include "shell.h"
#include "user/user.h"

namespace {

using modlab::gdi::Surface;
using modlab::headless::HeadlessBackend;

// The screen as it is, with the phasor diagram of the current index at `step` drawn once more: where
// that diagram is the only one on the screen, this removes it.
Surface withDiagramToggled(Surface picture, int step) {
    HDC dc = modlab::gdi::createDeviceContext(picture);
    drawPhasors(dc, clientWidth, clientHeight, bluePen, redPen, blackPen, modulationIndex, step);
    modlab::gdi::deleteDeviceContext(dc);
    return picture;
}

std::string readout(double index) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", index);
    return text;
}

TEST(PhaseModulationProgram, ArrowKeysStepTheIndexAndStopAtZeroAndThree) {
    auto& host = modlab::headless::installHeadlessBackend();
    int t = 100;
    for (int press = 1; press <= 57; ++press) {
        host.pressKey(t += 10, VK_UP);
        if (press == 56) {
            host.at(t + 5, [] {
                EXPECT_LT(modulationIndex, 3.0);
                EXPECT_EQ(readout(modulationIndex), "3.00");
            });
        }
    }
    Surface afterUps;
    host.at(t += 5, [&] {
        EXPECT_EQ(modulationIndex, 3.0);
        afterUps = screen();
        // The spectrum was erased and redrawn 57 times: a fresh paint must show the same picture.
        InvalidateRect(modlab::user::mainWindow(), NULL, TRUE);
    });
    host.at(t += 10, [&] { expectSamePicture(screen(), afterUps, "after_57_ups"); });

    host.pressKey(t += 10, VK_F1);
    for (int press = 1; press <= 5; ++press) {
        host.pressKey(t += 10, VK_DOWN);
        if (press == 4) {
            host.at(t + 5, [] {
                EXPECT_GT(modulationIndex, 0.0);
                EXPECT_EQ(readout(modulationIndex), "0.00");
            });
        }
    }
    host.at(t += 5, [] { EXPECT_EQ(modulationIndex, 0.0); });
    host.requestClose(t += 10);
    EXPECT_EQ(runProgram(), 0);
}

TEST(PhaseModulationProgram, EnterInReadyDrawsStepZeroAndEachTickOneStepMore) {
    auto& host = modlab::headless::installHeadlessBackend();
    Surface ready;
    host.at(90, [&] { ready = screen(); });
    host.pressKey(110, VK_RETURN);
    host.at(120, [&] {
        EXPECT_EQ(atStart, 0);
        EXPECT_EQ(running, 1);
        EXPECT_EQ(stepCount, 0);
        expectSamePicture(withDiagramToggled(screen(), 0), ready, "step_0");
    });
    // The tick at 150 ms erases step 0 and draws step 1.
    host.at(160, [&] {
        EXPECT_EQ(stepCount, 1);
        expectSamePicture(withDiagramToggled(screen(), 1), ready, "step_1");
    });
    host.requestClose(170);
    EXPECT_EQ(runProgram(), 0);
}

TEST(PhaseModulationProgram, StopsAfterStep1710AndEachLaterEnterRunsOneStep) {
    auto& host = modlab::headless::installHeadlessBackend();
    Surface ready;
    host.at(90, [&] { ready = screen(); });
    host.pressKey(110, VK_RETURN);
    // 1711 ticks take 85.55 s.
    host.at(90000, [&] {
        EXPECT_EQ(stepCount, 1711);
        EXPECT_EQ(running, 0);
        expectSamePicture(withDiagramToggled(screen(), 1711), ready, "automatic_stop");
    });
    host.pressKey(90010, VK_RETURN);
    host.at(90200, [] {
        EXPECT_EQ(stepCount, 1712);
        EXPECT_EQ(running, 0);
    });
    host.pressKey(90210, VK_RETURN);
    host.at(90400, [&] {
        EXPECT_EQ(stepCount, 1713);
        EXPECT_EQ(running, 0);
        expectSamePicture(withDiagramToggled(screen(), 1713), ready, "one_more_step");
    });
    host.requestClose(90410);
    EXPECT_EQ(runProgram(), 0);
}

TEST(PhaseModulationProgram, F1DuringARunRestartsWithTheReadyScreen) {
    auto& host = modlab::headless::installHeadlessBackend();
    Surface ready;
    host.at(10, [&] { ready = screen(); });
    host.pressKey(20, VK_UP);
    host.pressKey(30, VK_RETURN);
    host.pressKey(1010, VK_F1);
    host.at(1100, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(atStart, 1);
        EXPECT_EQ(stepCount, 0);
        EXPECT_EQ(modulationIndex, 0.2);
        expectSamePicture(screen(), ready, "after_f1");
    });
    // Ticks change nothing in Ready.
    host.at(2000, [&] { expectSamePicture(screen(), ready, "ticks_after_f1"); });
    host.requestClose(2010);
    EXPECT_EQ(runProgram(), 0);
}

TEST(PhaseModulationProgram, ArrowKeysDoNothingOnceStarted) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(110, VK_RETURN);
    host.pressKey(300, VK_UP);
    host.pressKey(320, VK_DOWN);
    host.pressKey(510, VK_RETURN);  // paused
    Surface paused;
    host.at(520, [&] { paused = screen(); });
    host.pressKey(530, VK_UP);
    host.pressKey(540, VK_DOWN);
    host.pressKey(550, VK_DOWN);
    host.at(600, [&] {
        EXPECT_EQ(modulationIndex, 0.2);
        expectSamePicture(screen(), paused, "arrows_while_paused");
    });
    host.requestClose(610);
    EXPECT_EQ(runProgram(), 0);
}

TEST(PhaseModulationProgram, OtherKeysAndIdleTicksChangeNothing) {
    auto& host = modlab::headless::installHeadlessBackend();
    const std::size_t objectsBefore = modlab::gdi::liveObjectCount();
    Surface ready;
    host.at(90, [&] { ready = screen(); });
    int t = 100;
    for (int key : {VK_F3, VK_LEFT, VK_RIGHT, VK_SPACE, VK_ESCAPE, int('A'), VK_F12}) {
        host.pressKey(t += 10, key);
    }
    host.at(t += 100, [&] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(atStart, 1);
        EXPECT_EQ(modulationIndex, 0.2);
        expectSamePicture(screen(), ready, "unlisted_keys");
    });
    host.requestClose(t += 10);
    EXPECT_EQ(runProgram(), 0);
    // The pens and fonts made at creation are gone with the window.
    EXPECT_EQ(modlab::gdi::liveObjectCount(), objectsBefore);
}

// Runs the animation, disturbs the screen with a full repaint at 1000 ms (the script's business), and
// checks at 1520 ms, some ticks later, that exactly one diagram stands on the screen: drawing the
// current step once more must leave the Ready screen, which F1 then shows for comparison.
void expectOneDiagramAfterRepaint(const std::function<void(HeadlessBackend&)>& disturb) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(110, VK_RETURN);
    int stepAtRepaint = 0;
    host.at(1000, [&] { stepAtRepaint = stepCount; });
    disturb(host);
    Surface expectedReady;
    host.at(1520, [&] {
        EXPECT_EQ(running, 1);
        EXPECT_GT(stepCount, stepAtRepaint);
        expectedReady = withDiagramToggled(screen(), stepCount);
    });
    host.pressKey(1530, VK_F1);
    host.at(1540, [&] { expectSamePicture(screen(), expectedReady, "one_diagram_after_repaint"); });
    host.requestClose(1550);
    EXPECT_EQ(runProgram(), 0);
}

TEST(PhaseModulationProgram, RepaintWhileRunningLeavesOneDiagram) {
    expectOneDiagramAfterRepaint([](HeadlessBackend& host) {
        host.at(1005, [] { InvalidateRect(modlab::user::mainWindow(), NULL, TRUE); });
    });
}

TEST(PhaseModulationProgram, RepaintWhilePausedLeavesOneDiagram) {
    expectOneDiagramAfterRepaint([](HeadlessBackend& host) {
        host.pressKey(700, VK_RETURN);
        host.at(1005, [] { InvalidateRect(modlab::user::mainWindow(), NULL, TRUE); });
        host.pressKey(1200, VK_RETURN);
    });
}

TEST(PhaseModulationProgram, ResizeWhileRunningLeavesOneDiagram) {
    expectOneDiagramAfterRepaint([](HeadlessBackend& host) { host.resize(1005, 800, 560); });
}

TEST(PhaseModulationProgram, MinimiseAndRestoreWhileRunningLeaveOneDiagram) {
    expectOneDiagramAfterRepaint([](HeadlessBackend& host) {
        host.minimize(1005);
        host.restore(1300);
    });
}

TEST(PhaseModulationProgram, F2PausesAndTheRunStaysPausedAfterTheDialog) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(110, VK_RETURN);
    host.pressKey(500, VK_F2);
    int stepWhileOpen = 0;
    host.at(600, [&] {
        EXPECT_NE(modlab::user::activeDialog(), nullptr);
        EXPECT_EQ(running, 0);
        stepWhileOpen = stepCount;
    });
    host.pressKey(900, VK_RETURN);  // OK, the default button
    host.at(1000, [&] {
        EXPECT_EQ(modlab::user::activeDialog(), nullptr);
        EXPECT_EQ(running, 0);
        EXPECT_EQ(stepCount, stepWhileOpen);
    });
    host.pressKey(1010, VK_RETURN);
    host.at(1300, [&] { EXPECT_GT(stepCount, stepWhileOpen); });
    host.requestClose(1310);
    EXPECT_EQ(runProgram(), 0);
}

// A quit request (an interrupt from the terminal, the session ending) ends the program with exit code 0,
// also while the modal dialog has disabled the main window: every window goes, every pen and font is
// deleted, and it ends at once rather than at some later event.
void expectQuitRequestEndsTheProgram(bool dialogOpen) {
    auto& host = modlab::headless::installHeadlessBackend();
    const std::size_t objectsBefore = modlab::gdi::liveObjectCount();
    host.pressKey(110, VK_RETURN);
    if (dialogOpen) {
        host.pressKey(500, VK_F2);
        host.at(550, [] { EXPECT_NE(modlab::user::activeDialog(), nullptr); });
    }
    host.requestQuit(600);
    // A lost request fails here and ends the program another way instead of ticking until the time-out.
    host.at(700, [] {
        ADD_FAILURE() << "the quit request did not end the program";
        DestroyWindow(modlab::user::mainWindow());
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_LT(host.nowMilliseconds(), 700);
    EXPECT_EQ(modlab::user::liveWindowCount(), 0u);
    EXPECT_EQ(modlab::gdi::liveObjectCount(), objectsBefore);
    EXPECT_EQ(modlab::gdi::liveDeviceContextCount(), 0u);
}

TEST(PhaseModulationProgram, QuitRequestEndsItWhileTheDialogIsOpen) {
    expectQuitRequestEndsTheProgram(true);
}

TEST(PhaseModulationProgram, QuitRequestEndsItWithNoDialog) {
    expectQuitRequestEndsTheProgram(false);
}

TEST(PhaseModulationProgram, CancelInTheTimerBoxEndsBeforeTheWindowIsShown) {
    modlab::headless::Options options;
    options.refusedTimers = 2;
    auto& host = modlab::headless::installHeadlessBackend(options);
    host.answerMessageBoxes({IDRETRY, IDCANCEL});
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(host.shownMessageBoxes().size(), 2u);
    EXPECT_EQ(host.shownMessageBoxes()[1].text, "Too many clocks or timers!");
    EXPECT_EQ(host.shownMessageBoxes()[1].caption, "Phase Modulation");
    EXPECT_EQ(host.presentedSurface(), nullptr);
}

}  // namespace
