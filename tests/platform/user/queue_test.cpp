// The message queue on the virtual clock: the order in which messages come, timer ticks that merge and
// never come in bursts, refused timers, waiting with a time-out, and typed characters as UTF-8 bytes.
#include "recording_window.h"

namespace modlab::user::testing {
namespace {

using QueueTest = RecordingWindowTest;

// Takes messages until none is ready, without blocking. Dispatching matters: WM_PAINT is made up
// anew while the window has an invalid area, so the loop would not end if the procedure never
// validated it. WM_QUIT is listed like the rest and does not stop the loop.
std::vector<UINT> drainWithPeek() {
    std::vector<UINT> taken;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        taken.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    return taken;
}

TEST_F(QueueTest, PostedThenInputThenQuitThenPaintThenTimer) {
    HWND window = createWindow();
    ASSERT_EQ(SetTimer(window, 1, 10, nullptr), 1u);
    // Hidden and idle, the wait ends when the timer falls due.
    ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(host->nowMilliseconds(), 10);

    // Everything is made ready before anything is taken, and in a different order from the one
    // expected, so the result depends on the kind of message and not on its age.
    host->pressKey(host->nowMilliseconds(), VK_UP);
    ShowWindow(window, SW_SHOW);  // makes a paint due
    PostMessageA(window, WM_COMMAND, 1, 0);
    PostMessageA(window, WM_COMMAND, 2, 0);
    PostQuitMessage(7);

    MSG peeked;
    // PM_NOREMOVE leaves the message queued, which is why the drain below still finds both
    // WM_COMMANDs.
    ASSERT_TRUE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(peeked.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(peeked.wParam, 1u);

    // The timer fell due first, at 10 ms, and still comes last.
    EXPECT_EQ(drainWithPeek(),
              (std::vector<UINT>{WM_COMMAND, WM_COMMAND, WM_KEYDOWN, WM_KEYUP, WM_QUIT, WM_PAINT, WM_TIMER}));
}

// A typed character reaches the window of the "A" functions as its UTF-8 bytes, one WM_CHAR each, in
// the order typed; a value that is no character (a surrogate, past U+10FFFF) gives none.
TEST_F(QueueTest, TypedCharactersArriveAsTheirUtf8Bytes) {
    HWND window = createWindow();
    for (const char32_t character : {char32_t{U'a'}, char32_t{U'\u00E9'}, char32_t{0xD800},
                                     char32_t{U'\u4E2D'}, char32_t{0x110000}, char32_t{0x1F600}}) {
        BackendEvent typed;
        typed.kind = BackendEvent::Kind::Text;
        typed.character = character;
        host->mouse(host->nowMilliseconds(), typed);
    }
    recorded.clear();
    drainWithPeek();
    std::string bytes;
    for (const Recorded& r : recorded) {
        if (r.message == WM_CHAR) {
            EXPECT_EQ(r.hwnd, window);
            ASSERT_LT(r.wParam, 256u);
            bytes.push_back(static_cast<char>(r.wParam));
        }
    }
    EXPECT_EQ(bytes, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST_F(QueueTest, QuitWaitsForPostedMessagesAndCarriesTheExitCode) {
    HWND window = createWindow();
    // The quit is requested before the command is posted, yet the command must be taken first.
    PostQuitMessage(3);
    PostMessageA(window, WM_COMMAND, 0, 0);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    // GetMessageA returns FALSE for WM_QUIT but still fills in msg, so the exit code can be read
    // from wParam.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // delivered once
}

TEST_F(QueueTest, TicksThatPileUpMergeAndTheNextFallsOnThePeriod) {
    HWND window = createWindow();
    ASSERT_NE(SetTimer(window, 1, 50, nullptr), 0u);
    // The program is busy until 230 ms: the ticks of 50, 100, 150 and 200 ms merge into one.
    host->waitForEvent(230'000'000);
    EXPECT_EQ(drainWithPeek(), std::vector<UINT>{WM_TIMER});

    std::vector<std::int64_t> tickTimes;
    MSG msg;
    while (tickTimes.size() < 3 && GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER) {
            tickTimes.push_back(host->nowMilliseconds());
        }
    }
    // Ticks keep to multiples of the period counted from SetTimer: after the drain at 230 ms the
    // next is at 250, not at 280.
    EXPECT_EQ(tickTimes, (std::vector<std::int64_t>{250, 300, 350}));
}

TEST_F(QueueTest, SettingTheSameTimerAgainReplacesIt) {
    HWND window = createWindow();
    ASSERT_NE(SetTimer(window, 1, 50, nullptr), 0u);
    // Same window and same id, so the 50 ms timer is gone. Had it survived, the loop below would
    // stop at 50 ms and not at 100.
    ASSERT_NE(SetTimer(window, 1, 100, nullptr), 0u);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) {
    }
    EXPECT_EQ(host->nowMilliseconds(), 100);
    EXPECT_EQ(KillTimer(window, 1), TRUE);
    // One timer was left to kill, so the second call finds none.
    EXPECT_EQ(KillTimer(window, 1), FALSE);
}

TEST_F(QueueTest, TimerCallbacksAreCalledInsteadOfTheWindowProcedure) {
    // Static because a lambda with captures does not convert to a plain callback pointer. The
    // callback adds the timer's id, so a total of 4 means exactly one call, with id 4.
    static int calls = 0;
    HWND window = createWindow();
    ASSERT_NE(SetTimer(window, 4, 10, [](HWND, UINT, UINT_PTR id, DWORD) { calls += static_cast<int>(id); }),
              0u);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) {
    }
    // Drops the messages from creating the window, so that whatever is recorded afterwards comes
    // from the dispatch.
    recorded.clear();
    DispatchMessageA(&msg);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(recorded.empty());
    // A forged callback address in lParam is never called.
    MSG forged{window, WM_TIMER, 4, reinterpret_cast<LPARAM>(&calls), 0, {0, 0}};
    // The lParam points at an int, so jumping to it would crash the test rather than return 0.
    EXPECT_EQ(DispatchMessageA(&forged), 0);
}

class RefusedTimerTest : public RecordingWindowTest {
  protected:
    // SetUp calls this to install the backend, so the refusals are in place before the test body
    // runs.
    headless::Options options() const override {
        headless::Options o;
        o.refusedTimers = 2;
        return o;
    }
};

TEST_F(RefusedTimerTest, TimerIsRefusedTheGivenNumberOfTimesThenGranted) {
    HWND window = createWindow();
    EXPECT_EQ(SetTimer(window, 1, 50, nullptr), 0u);
    EXPECT_EQ(SetTimer(window, 1, 50, nullptr), 0u);
    // The arguments are the same each time; just the count of earlier refusals decides. A granted
    // timer returns its id, 1.
    EXPECT_EQ(SetTimer(window, 1, 50, nullptr), 1u);
}

TEST_F(QueueTest, MsgWaitTimesOutOnTheVirtualClockOrEndsAtInput) {
    createWindow();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(host->nowMilliseconds(), 100);

    // Key times are absolute. The second wait starts at 100 ms and could last until 200, but the
    // key ends it at 140.
    host->pressKey(140, VK_DOWN);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(host->nowMilliseconds(), 140);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // the wait took nothing
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(QueueTest, ScriptedActionsRunBetweenMessagesAtTheirTime) {
    HWND window = createWindow();
    ShowWindow(window, SW_SHOW);
    host->pressKey(20, VK_RETURN);
    std::vector<UINT> seenByAction;
    // The action runs inside runLoop, and the locals it captures by reference outlive that call.
    host->at(20, [&] {
        seenByAction = recordedMessages();
        EXPECT_EQ(host->nowMilliseconds(), 20);
    });
    // Closing destroys the window, whose procedure then posts the quit message that ends runLoop
    // with 0.
    host->requestClose(30);
    EXPECT_EQ(runLoop(), 0);
    ASSERT_FALSE(seenByAction.empty());
    // WM_KEYDOWN being last also shows that the action ran before the key's WM_KEYUP was
    // dispatched.
    EXPECT_EQ(seenByAction.back(), static_cast<UINT>(WM_KEYDOWN));  // the key of the same time went first
}

TEST_F(QueueTest, WhenTheScriptEndsEveryWindowIsAskedToClose) {
    HWND window = createWindow();
    ShowWindow(window, SW_SHOW);
    // No input or timer is pending, so the loop can end only because the backend asks the window
    // to close, and it does so without moving the clock.
    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(recordedMessages().back(), static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(host->nowMilliseconds(), 0);
}

}  // namespace
}  // namespace modlab::user::testing
