// The entry point and the one window procedure of both builds of amplitude-modulation: the window and the
// idle loop that paces the sweep. The procedure makes and deletes the pens and fonts; paints and keys go
// through the shell's routing to the controller, and a WM_TIMER gets default processing (no timer).
#include "controller.h"
#include "shell.h"

static const PenName programPens[] = {THIN_GREEN, BLACK, RED, BLUE};
static const int programPenCount = sizeof programPens / sizeof programPens[0];

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(programPens, programPenCount);
            createFonts(FontHeights{50, 40, 30}, FontHeights{20, 16, 14}, FontHeights{17, 13, 11});
            // Creation then goes on to default processing.
            break;
        case WM_DESTROY:
            deleteFonts();
            deletePens(programPens, programPenCount);
            PostQuitMessage(0);
            return 0;
    }
    return routeProgramMessage(window, message, wParam, lParam, paintWindow, handleKey, NULL);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return runSweepProgram(instance, "Amplitude Modulation", windowProc, showCommand, running, sweepStep);
}
