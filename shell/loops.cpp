// The main loops: the 50 ms animation timer with its retry box, the blocking loop of the timer programs,
// and the idle loop that paces the amplitude-modulation sweep by the performance counter. The loops only
// move messages and call the sweep step; they draw nothing themselves.
#include "shell.h"

LONGLONG lastStepTime;

BOOL startAnimationTimer(HWND window, const char* title) {
    while (SetTimer(window, 1, 50, NULL) == 0) {
        if (MessageBoxA(window, "Too many clocks or timers!", title, MB_ICONEXCLAMATION | MB_RETRYCANCEL) ==
            IDCANCEL) {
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

void resetStepClock() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    lastStepTime = now.QuadPart;
}

// Messages always go first; a step is due when stepInterval has passed since the counter reading taken
// before the previous step. Between due steps the loop sleeps until input arrives or the step falls due
// (whole milliseconds, rounded down, then polling for the last fraction), and while paused it sleeps
// until input arrives, so it never keeps a core busy.
int runSweepLoop(HWND window, const int& running, void (*sweepStep)(HWND)) {
    LARGE_INTEGER frequency;
    // A zero frequency is no counter at all: there would be nothing to pace the sweep with.
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) {
        return -1;
    }
    const LONGLONG stepInterval = (frequency.QuadPart * 3) / 1000;

    MSG message;
    for (;;) {
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return (int)message.wParam;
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
            const LONGLONG remainingMilliseconds = (stepInterval - elapsed) * 1000 / frequency.QuadPart;
            if (remainingMilliseconds > 0) {
                MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)remainingMilliseconds, QS_ALLINPUT);
            }
            continue;
        }
        // No catch-up: the next step is measured from this reading, however long the step takes.
        sweepStep(window);
        lastStepTime = now.QuadPart;
    }
}
