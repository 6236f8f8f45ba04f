// The main loops on the headless backend's virtual clock: the timer retry box, and the pacing rules of
// the sweep loop (messages before steps, steps at least 3 ms apart start to start, no catch-up, the first
// step as soon as the queue is first empty, no step and no deadline while paused, no counter -> -1).
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "shell.h"

namespace {

constexpr UINT testMessage = 0x8000;  // a private message (WM_APP)
constexpr LONGLONG frequency = 10'000'000;
constexpr LONGLONG stepInterval = frequency * 3 / 1000;
constexpr LONGLONG oneMillisecond = frequency / 1000;

LONGLONG counterNow() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

// A slow piece of work: reading the counter moves the virtual clock on.
void spendTicks(LONGLONG ticks) {
    const LONGLONG end = counterNow() + ticks;
    while (counterNow() < end) {
    }
}

// What the test window saw, in order.
struct Event {
    enum Kind { Message, Step, Timer, Key } kind;
    LONGLONG counter;
    WPARAM wParam = 0;
};
std::vector<Event> events;
std::function<void(HWND)> onStep;
std::function<void(HWND, WPARAM)> onMessage;
std::function<void(HWND, WPARAM)> onKey;

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case testMessage:
            events.push_back({Event::Message, counterNow(), wParam});
            if (onMessage) {
                onMessage(window, wParam);
            }
            return 0;
        case WM_TIMER:
            events.push_back({Event::Timer, counterNow(), wParam});
            DestroyWindow(window);
            return 0;
        case WM_KEYDOWN:
            events.push_back({Event::Key, counterNow(), wParam});
            if (onKey) {
                onKey(window, wParam);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void recordStep(HWND window) {
    events.push_back({Event::Step, counterNow()});
    if (onStep) {
        onStep(window);
    }
}

std::vector<LONGLONG> stepTimes() {
    std::vector<LONGLONG> times;
    for (const Event& e : events) {
        if (e.kind == Event::Step) {
            times.push_back(e.counter);
        }
    }
    return times;
}

HWND openTestWindow() {
    HWND window = createProgramWindow(NULL, "Shell Test", testWindowProc);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    return window;
}

// ---- The timer retry box -----------------------------------------------------------------------------

TEST(AnimationTimer, RetryAsksAgainUntilTheSameTimerIsGranted) {
    modlab::headless::Options options;
    options.refusedTimers = 2;
    auto& host = modlab::headless::installHeadlessBackend(options);
    host.answerMessageBoxes({IDRETRY, IDRETRY});
    HWND window = openTestWindow();

    EXPECT_EQ(startAnimationTimer(window, "Shell Test"), TRUE);
    ASSERT_EQ(host.shownMessageBoxes().size(), 2u);
    for (const auto& box : host.shownMessageBoxes()) {
        EXPECT_EQ(box.text, "Too many clocks or timers!");
        EXPECT_EQ(box.caption, "Shell Test");
        EXPECT_EQ(box.type, (unsigned)(MB_ICONEXCLAMATION | MB_RETRYCANCEL));
    }

    // The timer granted on the third try is timer 1 at 50 ms.
    const LONGLONG start = counterNow();
    EXPECT_EQ(runBlockingLoop(), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Event::Timer);
    EXPECT_EQ(events[0].wParam, 1u);
    EXPECT_GE(events[0].counter - start, 50 * oneMillisecond);
}

TEST(AnimationTimer, CancelGivesUp) {
    struct Case {
        int refused;
        std::vector<int> answers;
        size_t boxes;
    };
    for (const Case& c : {Case{1, {IDCANCEL}, 1}, Case{5, {IDRETRY, IDRETRY, IDCANCEL}, 3}}) {
        modlab::headless::Options options;
        options.refusedTimers = c.refused;
        auto& host = modlab::headless::installHeadlessBackend(options);
        host.answerMessageBoxes(c.answers);
        HWND window = openTestWindow();
        EXPECT_EQ(startAnimationTimer(window, "Shell Test"), FALSE);
        EXPECT_EQ(host.shownMessageBoxes().size(), c.boxes);
        DestroyWindow(window);
    }
}

// ---- The sweep loop ----------------------------------------------------------------------------------

TEST(SweepLoop, StepsStartOneIntervalApartAndTheFirstComesAtOnce) {
    modlab::headless::installHeadlessBackend();
    HWND window = openTestWindow();
    // Messages waiting at start go first; then, with no step made before, the first step follows at once.
    PostMessageA(window, testMessage, 1, 0);
    PostMessageA(window, testMessage, 2, 0);
    onStep = [](HWND w) {
        if (stepTimes().size() == 50) {
            DestroyWindow(w);
        }
    };
    const LONGLONG start = counterNow();
    const int running = 1;

    EXPECT_EQ(runSweepLoop(window, running, recordStep), 0);

    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Event::Message);
    EXPECT_EQ(events[1].kind, Event::Message);
    EXPECT_EQ(events[2].kind, Event::Step);
    EXPECT_LT(events[2].counter - start, oneMillisecond);
    const std::vector<LONGLONG> steps = stepTimes();
    ASSERT_EQ(steps.size(), 50u);
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i] - steps[i - 1], stepInterval) << "step " << i;
        EXPECT_LT(steps[i] - steps[i - 1], stepInterval + oneMillisecond / 10) << "step " << i;
    }
}

TEST(SweepLoop, MessagesGoFirstAndLateStepsAreNotCaughtUp) {
    modlab::headless::installHeadlessBackend();
    HWND window = openTestWindow();
    // Step 3 is slow (20 ms); step 6 leaves a burst of 30 messages that together take 10 ms.
    onStep = [](HWND w) {
        const size_t count = stepTimes().size();
        if (count == 3) {
            spendTicks(20 * oneMillisecond);
        }
        if (count == 6) {
            for (int i = 0; i < 30; ++i) {
                PostMessageA(w, testMessage, 100 + i, 0);
            }
        }
        if (count == 12) {
            DestroyWindow(w);
        }
    };
    onMessage = [](HWND, WPARAM wParam) {
        if (wParam >= 100) {
            spendTicks(oneMillisecond / 3);
        }
    };
    const int running = 1;
    EXPECT_EQ(runSweepLoop(window, running, recordStep), 0);

    // The whole burst is handled between step 6 and step 7.
    size_t step = 0;
    int burstSeen = 0;
    for (const Event& e : events) {
        if (e.kind == Event::Step) {
            ++step;
            EXPECT_TRUE(step != 7 || burstSeen == 30) << "step 7 came before the burst was handled";
        } else if (e.kind == Event::Message && e.wParam >= 100) {
            EXPECT_EQ(step, 6u);
            ++burstSeen;
        }
    }
    const std::vector<LONGLONG> steps = stepTimes();
    ASSERT_EQ(steps.size(), 12u);
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i] - steps[i - 1], stepInterval) << "step " << i + 1;
    }
    // After the slow step and after the burst the next step comes as soon as the loop is free again; the
    // gaps above show that the one after it waits a whole interval: nothing is run twice to catch up.
    EXPECT_LT(steps[3] - steps[2], 21 * oneMillisecond);
    EXPECT_LT(steps[6] - steps[5], 11 * oneMillisecond);
}

// ENTER-style toggling: paused the loop makes no step; started again after resetStepClock, the first
// step comes one interval later; paused again, steps stop.
int running = 0;

TEST(SweepLoop, PausedItWaitsAndMakesNoStep) {
    auto& host = modlab::headless::installHeadlessBackend();
    HWND window = openTestWindow();
    host.pressKey(100, VK_RETURN);
    host.pressKey(200, VK_RETURN);
    LONGLONG startedAt = 0, pausedAt = 0;
    onKey = [&](HWND, WPARAM) {
        running = !running;
        if (running) {
            startedAt = counterNow();
            resetStepClock();
        } else {
            pausedAt = counterNow();
        }
    };
    // With nothing scripted after 200 ms the headless host closes the window only once the loop waits
    // without a deadline, which is what a paused loop must do.
    EXPECT_EQ(runSweepLoop(window, running, recordStep), 0);

    const std::vector<LONGLONG> steps = stepTimes();
    ASSERT_FALSE(steps.empty());
    EXPECT_GE(steps.front() - startedAt, stepInterval);
    EXPECT_LT(steps.back(), pausedAt);
    EXPECT_GE(steps.size(), 30u);
    EXPECT_LE(steps.size(), 34u);
}

TEST(SweepLoop, WithoutAPerformanceCounterItEndsWithMinusOne) {
    modlab::headless::Options options;
    options.hasPerformanceCounter = false;
    modlab::headless::installHeadlessBackend(options);
    HWND window = openTestWindow();
    const int runningFromStart = 1;
    EXPECT_EQ(runSweepLoop(window, runningFromStart, recordStep), -1);
    EXPECT_TRUE(stepTimes().empty());
    DestroyWindow(window);
}

}  // namespace
