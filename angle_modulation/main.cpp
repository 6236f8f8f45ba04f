// The entry point and the one window procedure of both builds of angle-modulation: the window with timer 1
// and the blocking loop. The procedure only routes: drawing and state belong to the controller, pens, fonts
// and loops to the shell.
#include "controller.h"
#include "shell.h"

// Translators: the window title.
static const char* const title = trNoop("Angle Modulation");
static const PenName programPens[] = {BLACK, RED, BLUE, WHITE};
static const int programPenCount = sizeof programPens / sizeof programPens[0];

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(programPens, programPenCount);
            createFonts(FontHeights{50, 40, 30}, FontHeights{30, 22, 17}, FontHeights{17, 15, 11});
            return 0;
        case WM_SIZE:
            storeClientSize(lParam);
            return 0;
        case WM_PAINT:
            paintWindow(window);
            return 0;
        case WM_KEYDOWN:
            // Unlisted keys are swallowed: they change nothing and reach no default processing.
            if (wParam == VK_RETURN || wParam == VK_F1 || wParam == VK_F3) {
                handleKey(window, wParam);
            }
            return 0;
        case WM_TIMER:
            handleTick(window);
            return 0;
        case WM_DESTROY:
            deletePens(programPens, programPenCount);
            deleteFonts();
            KillTimer(window, animationTimer);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    HWND window = createProgramWindow(instance, tr(title), windowProc);
    if (!startAnimationTimer(window, tr(title))) {
        // The user gave up before the window was ever shown.
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return runBlockingLoop();
}
