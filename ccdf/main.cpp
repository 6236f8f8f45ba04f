// The entry point and the one window procedure of ccdf: the window and the blocking loop, with no timer. The
// procedure only routes: drawing and state belong to the controller, pens, fonts and loops to the shell.
#include "controller.h"
#include "shell.h"

// Translators: the window title.
static const char* const title = trNoop("CCDF");
static const PenName programPens[] = {BLACK, RED, BLUE, GREEN, MAGENTA, THICK_RED};
static const int programPenCount = sizeof programPens / sizeof programPens[0];

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(programPens, programPenCount);
            createFonts(FontHeights{50, 40, 35}, FontHeights{30, 22, 17}, FontHeights{17, 15, 12});
            return 0;
        case WM_SIZE:
            storeClientSize(lParam);
            return 0;
        case WM_PAINT:
            paintWindow(window);
            return 0;
        case WM_KEYDOWN:
            // Unlisted keys are swallowed: they change nothing and reach no default processing.
            if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F1 || wParam == VK_F2) {
                handleKey(window, wParam);
            }
            return 0;
        case WM_DESTROY:
            deletePens(programPens, programPenCount);
            deleteFonts();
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
    return runBlockingLoop();
}
