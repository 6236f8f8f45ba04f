// The entry point and the one window procedure of both builds of amplitude-modulation: the window and the
// idle loop that paces the sweep, with no timer. The procedure only routes: drawing and state belong to the
// controller, pens, fonts and loops to the shell.
#include "controller.h"
#include "shell.h"

// Translators: the window title.
static const char* const title = trNoop("Amplitude Modulation");
static const PenName programPens[] = {THIN_GREEN, BLACK, RED, BLUE};
static const int programPenCount = sizeof programPens / sizeof programPens[0];

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(programPens, programPenCount);
            createFonts(FontHeights{50, 40, 30}, FontHeights{20, 16, 14}, FontHeights{17, 13, 11});
            // Creation then goes on to default processing.
            break;
        case WM_SIZE:
            storeClientSize(lParam);
            return 0;
        case WM_PAINT:
            paintWindow(window);
            return 0;
        case WM_KEYDOWN:
            // Unlisted keys are swallowed: they change nothing and reach no default processing.
            if (wParam == VK_RETURN || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F1 ||
                wParam == VK_F2) {
                handleKey(window, wParam);
            }
            return 0;
        case WM_DESTROY:
            deleteFonts();
            deletePens(programPens, programPenCount);
            PostQuitMessage(0);
            return 0;
    }
    // WM_TIMER among the rest: the program has no timer.
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    HWND window = createProgramWindow(instance, tr(title), windowProc);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    // Returns -1 at once when there is no performance counter to pace the sweep.
    return runSweepLoop(window, running, sweepStep);
}
