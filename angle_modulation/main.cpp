// The entry point and the one window procedure of both builds of angle-modulation: the window with
// timer 1 and the blocking loop. The procedure makes and deletes the pens and fonts and kills the timer;
// paints, keys and ticks go through the shell's routing to the controller.
#include "controller.h"
#include "shell.h"

static const PenName programPens[] = {BLACK, RED, BLUE, WHITE};
static const int programPenCount = sizeof programPens / sizeof programPens[0];

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(programPens, programPenCount);
            createFonts(FontHeights{50, 40, 30}, FontHeights{30, 22, 17}, FontHeights{17, 15, 11});
            return 0;
        case WM_DESTROY:
            deletePens(programPens, programPenCount);
            deleteFonts();
            KillTimer(window, animationTimer);
            PostQuitMessage(0);
            return 0;
    }
    return routeProgramMessage(window, message, wParam, lParam, paintWindow, handleKey, handleTick);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return runTimerProgram(instance, "Angle Modulation", windowProc, showCommand);
}
