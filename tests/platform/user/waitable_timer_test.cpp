// Waitable timers on the virtual clock: due times finer than a millisecond, waiting on a timer together
// with input, automatic and manual reset, periodic timers, and the calls this layer refuses.
#include "recording_window.h"

namespace modlab::user::testing {
namespace {

using WaitableTimerTest = RecordingWindowTest;

// The headless counter counts 100 ns units, as due times do.
LONGLONG counterNow() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

BOOL setRelative(HANDLE timer, LONGLONG hundredsOfNanoseconds, LONG periodMilliseconds = 0) {
    LARGE_INTEGER due;
    due.QuadPart = -hundredsOfNanoseconds;
    return SetWaitableTimer(timer, &due, periodMilliseconds, nullptr, nullptr, FALSE);
}

// Clock reads move the virtual clock by 1 us each; a wait may take a few of them.
constexpr LONGLONG slack = 100;

TEST_F(WaitableTimerTest, EndsTheWaitAtItsDueTimeAndResetsAsCreated) {
    struct Case {
        BOOL manualReset;
        DWORD secondWait;  // what a second wait (time-out 10 ms) returns
    };
    for (const Case& c : {Case{FALSE, static_cast<DWORD>(WAIT_TIMEOUT)}, Case{TRUE, WAIT_OBJECT_0}}) {
        createWindow();
        HANDLE timer = CreateWaitableTimerA(nullptr, c.manualReset, nullptr);
        ASSERT_NE(timer, nullptr);
        const LONGLONG start = counterNow();
        ASSERT_TRUE(setRelative(timer, 25'000));  // 2.5 ms
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
        EXPECT_GE(counterNow() - start, 25'000);
        EXPECT_LT(counterNow() - start, 25'000 + slack);
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, 10, QS_ALLINPUT), c.secondWait);
        // Setting it again makes it unsignalled until the new due time.
        ASSERT_TRUE(setRelative(timer, 5'000));
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, 0, QS_ALLINPUT),
                  static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_EQ(CloseHandle(timer), TRUE);
    }
}

TEST_F(WaitableTimerTest, InputBeforeTheDueTimeEndsTheWaitAndStaysQueued) {
    createWindow();
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    ASSERT_TRUE(setRelative(timer, 50'000));  // 5 ms
    host->pressKey(1, VK_RETURN);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(host->nowMilliseconds(), 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    // The timer is still set: once the input is taken, the wait ends at its due time.
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);  // the key's WM_KEYUP
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(host->nowMilliseconds(), 5);
    CloseHandle(timer);
}

TEST_F(WaitableTimerTest, APeriodicTimerFallsDueAgainEveryPeriod) {
    createWindow();
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    ASSERT_TRUE(setRelative(timer, 20'000, 10));  // at 2 ms, then every 10 ms
    for (std::int64_t expected : {2, 12, 22}) {
        EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
        EXPECT_EQ(host->nowMilliseconds(), expected);
    }
    CloseHandle(timer);
}

TEST_F(WaitableTimerTest, RefusesWhatItDoesNotSupport) {
    createWindow();
    EXPECT_EQ(CreateWaitableTimerA(nullptr, FALSE, "shared"), nullptr);
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    LARGE_INTEGER absolute;
    absolute.QuadPart = 133'000'000'000'000'000;  // a calendar time
    EXPECT_EQ(SetWaitableTimer(timer, &absolute, 0, nullptr, nullptr, FALSE), FALSE);
    EXPECT_EQ(SetWaitableTimer(timer, nullptr, 0, nullptr, nullptr, FALSE), FALSE);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, TRUE, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
    // A timer never set does not end the wait.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, 3, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(host->nowMilliseconds(), 3);

    EXPECT_EQ(CloseHandle(timer), TRUE);
    EXPECT_EQ(CloseHandle(timer), FALSE);
    EXPECT_EQ(setRelative(timer, 10), FALSE);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
}

}  // namespace
}  // namespace modlab::user::testing
