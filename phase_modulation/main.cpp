// The entry point and the one window procedure of phase-modulation: the window with timer 1 and the
// blocking loop. The procedure makes and deletes the pens and fonts; paints, keys and ticks go through
// the shell's routing to the controller.
#include "controller.h"
#include "shell.h"

static const PenName programPens[] = {BLUE, RED, BLACK, OLIVE, GREEN};
static const int programPenCount = sizeof programPens / sizeof programPens[0];

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(programPens, programPenCount);
            createFonts(FontHeights{50, 40, 35}, FontHeights{30, 22, 17}, FontHeights{17, 15, 12});
            return 0;
        case WM_DESTROY:
            KillTimer(window, animationTimer);
            deletePens(programPens, programPenCount);
            deleteFonts();
            PostQuitMessage(0);
            return 0;
    }
    return routeProgramMessage(window, message, wParam, lParam, paintWindow, handleKey, handleTick);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return runTimerProgram(instance, "Phase Modulation", windowProc, showCommand);
}
