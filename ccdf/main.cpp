// The entry point and the one window procedure of ccdf: the window and the blocking loop, with no timer.
// The procedure makes and deletes the pens and fonts; paints and keys go through the shell's routing to
// the controller, and a WM_TIMER that arrives anyway gets default processing.
#include "controller.h"
#include "shell.h"

static const PenName programPens[] = {BLACK, RED, BLUE, GREEN, MAGENTA, THICK_RED};
static const int programPenCount = sizeof programPens / sizeof programPens[0];

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(programPens, programPenCount);
            createFonts(FontHeights{50, 40, 35}, FontHeights{30, 22, 17}, FontHeights{17, 15, 12});
            return 0;
        case WM_DESTROY:
            deletePens(programPens, programPenCount);
            deleteFonts();
            PostQuitMessage(0);
            return 0;
    }
    return routeProgramMessage(window, message, wParam, lParam, paintWindow, handleKey, NULL);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return runProgramWithoutTimer(instance, "CCDF", windowProc, showCommand);
}
