// The program's entry point and its one window procedure: creates the window and timer 1, runs the
// blocking message loop, and routes messages to the shell and the controller.
#include "controller.h"
#include "shell.h"

static const char title[] = "Angle Modulation";
static const PenName anglePens[] = {BLACK, RED, BLUE, WHITE};
static const int anglePenCount = sizeof anglePens / sizeof anglePens[0];

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(anglePens, anglePenCount);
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
            deletePens(anglePens, anglePenCount);
            deleteFonts();
            KillTimer(window, 1);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    HWND window = createProgramWindow(instance, title, windowProc);
    if (!startAnimationTimer(window, title)) {
        // The user gave up before the window was ever shown.
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return runBlockingLoop();
}
