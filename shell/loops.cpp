// The main loops: the 50 ms animation timer with its retry box, the blocking loop of the timer programs,
// and the idle loop that paces the amplitude-modulation sweep by the performance counter. The loops only
// move messages and call the sweep step; they draw nothing themselves.
#include "shell.h"

// The performance-counter reading taken before the sweep loop's last step (0 before the first, so the
// first step is due at once); only the loop and resetStepClock use it.
static LONGLONG lastStepTime;

BOOL startAnimationTimer(HWND window, const char* title) {
    while (SetTimer(window, animationTimer, 50, NULL) == 0) {
        if (MessageBoxA(window, tr("Too many clocks or timers!"), title,
                        MB_ICONEXCLAMATION | MB_RETRYCANCEL) == IDCANCEL) {
            return FALSE;
        }
    }
    return TRUE;
}

int runBlockingLoop() {
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return (int)message.wParam;
}

// Sleeps until `ticks` of the performance counter have passed or input arrives, rounding up so that the
// loop never wakes just before the step is due.
static void waitForStep(HANDLE stepTimer, LONGLONG ticks, LONGLONG frequency) {
    const LONGLONG unitsPerSecond = 10000000;  // due times count 100 ns units
    LARGE_INTEGER dueTime;
    dueTime.QuadPart = -((ticks * unitsPerSecond + frequency - 1) / frequency);
    if (stepTimer != NULL && SetWaitableTimer(stepTimer, &dueTime, 0, NULL, NULL, FALSE)) {
        MsgWaitForMultipleObjects(1, &stepTimer, FALSE, INFINITE, QS_ALLINPUT);
        return;
    }
    const LONGLONG milliseconds = (ticks * 1000 + frequency - 1) / frequency;
    MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)milliseconds, QS_ALLINPUT);
}

void resetStepClock() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    lastStepTime = now.QuadPart;
}

// Messages always go first; a step is due when stepInterval has passed since the counter reading taken
// before the previous step. Between due steps the loop sleeps on a waitable timer set to the exact
// remainder (in 100 ns units) together with input, and while paused it sleeps until input arrives, so it
// keeps the full step rate without ever keeping a core busy.
int runSweepLoop(HWND window, const int& running, void (*step)(HWND)) {
    LARGE_INTEGER frequency;
    // A zero frequency is no counter at all: there would be nothing to pace the sweep with.
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) {
        return -1;
    }
    const LONGLONG stepInterval = (frequency.QuadPart * 3) / 1000;
    // Without a timer the loop still waits, in whole milliseconds rounded up: fewer steps, never a spin.
    HANDLE stepTimer = CreateWaitableTimerA(NULL, FALSE, NULL);

    MSG message;
    for (;;) {
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        if (!running) {
            WaitMessage();
            continue;
        }
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const LONGLONG elapsed = now.QuadPart - lastStepTime;
        if (elapsed < stepInterval) {
            waitForStep(stepTimer, stepInterval - elapsed, frequency.QuadPart);
            continue;
        }
        // No catch-up: the next step is measured from this reading, however long the step takes.
        step(window);
        lastStepTime = now.QuadPart;
    }
    if (stepTimer != NULL) {
        CloseHandle(stepTimer);
    }
    return (int)message.wParam;
}
