// Waitable timers and MsgWaitForMultipleObjects: a wait for input that can also end at a due time finer
// than a millisecond, which is how a loop paces work without spinning. Time is the backend's clock, so
// the headless backend's virtual clock drives it in tests. Timers are not shared between processes.
#include <algorithm>
#include <cstdint>
#include <map>

#include "message_queue.h"
#include "window.h"

using namespace modlab::user;

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;
constexpr std::int64_t nanosecondsPerDueTimeUnit = 100;

struct WaitableTimer {
    bool manualReset = false;
    bool signaled = false;
    std::int64_t due = -1;    // backend clock; -1: not set
    std::int64_t period = 0;  // nanoseconds; 0: once

    // Signals the timer if its due time has come; a periodic timer then falls due again.
    void update(std::int64_t now) {
        if (due < 0 || now < due) {
            return;
        }
        signaled = true;
        due = period > 0 ? due + period * ((now - due) / period + 1) : -1;
    }
};

// Handles are keys into this table, never addresses: a closed handle cannot reach freed memory.
struct TimerTable {
    std::map<std::uintptr_t, WaitableTimer> timers;
    std::uintptr_t nextKey = 0x7100;

    WaitableTimer* find(HANDLE handle) {
        auto found = timers.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == timers.end() ? nullptr : &found->second;
    }
};

TimerTable& timerTable() {
    static TimerTable table;
    return table;
}

}  // namespace

HANDLE WINAPI CreateWaitableTimerA(LPSECURITY_ATTRIBUTES, BOOL manualReset, LPCSTR name) {
    if (name != nullptr) {
        return nullptr;  // named timers are shared between processes; this layer has none
    }
    TimerTable& table = timerTable();
    const std::uintptr_t key = table.nextKey;
    table.nextKey += 4;
    table.timers[key].manualReset = manualReset != FALSE;
    return reinterpret_cast<HANDLE>(key);
}

BOOL WINAPI SetWaitableTimer(HANDLE timer, const LARGE_INTEGER* dueTime, LONG period,
                             PTIMERAPCROUTINE completionRoutine, LPVOID, BOOL) {
    WaitableTimer* found = timerTable().find(timer);
    // Absolute due times (positive: a calendar time) and completion routines are not supported.
    if (found == nullptr || dueTime == nullptr || dueTime->QuadPart > 0 || period < 0 ||
        completionRoutine != nullptr) {
        return FALSE;
    }
    const std::int64_t now = modlab::backend().nowNanoseconds();
    // Capped so that the product cannot overflow: 2^62 ns is over a century.
    const std::int64_t delay =
        std::min<std::int64_t>(-dueTime->QuadPart, (std::int64_t{1} << 62) / nanosecondsPerDueTimeUnit);
    found->signaled = false;
    found->due = now + delay * nanosecondsPerDueTimeUnit;
    found->period = static_cast<std::int64_t>(period) * nanosecondsPerMillisecond;
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
    return timerTable().timers.erase(reinterpret_cast<std::uintptr_t>(object)) != 0 ? TRUE : FALSE;
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                       DWORD) {
    if (nCount > 0 && (handles == nullptr || waitAll != FALSE)) {
        return WAIT_FAILED;
    }
    TimerTable& table = timerTable();
    for (DWORD i = 0; i < nCount; ++i) {
        if (table.find(handles[i]) == nullptr) {
            return WAIT_FAILED;
        }
    }
    auto& queue = messageQueue();
    const std::int64_t timeout =
        milliseconds == INFINITE ? -1
                                 : modlab::backend().nowNanoseconds() +
                                       static_cast<std::int64_t>(milliseconds) * nanosecondsPerMillisecond;
    MSG msg;
    for (;;) {
        const std::int64_t now = modlab::backend().nowNanoseconds();
        std::int64_t wakeAt = timeout;
        for (DWORD i = 0; i < nCount; ++i) {
            WaitableTimer& timer = *table.find(handles[i]);
            timer.update(now);
            if (timer.signaled) {
                timer.signaled = timer.manualReset;  // a synchronization timer is reset by the wait
                return WAIT_OBJECT_0 + i;
            }
            if (timer.due >= 0 && (wakeAt < 0 || timer.due < wakeAt)) {
                wakeAt = timer.due;
            }
        }
        if (queue.take(msg, MessageFilter{}, false)) {
            return WAIT_OBJECT_0 + nCount;
        }
        if (timeout >= 0 && now >= timeout) {
            return WAIT_TIMEOUT;
        }
        queue.waitUntil(MessageFilter{}, wakeAt);
    }
}
