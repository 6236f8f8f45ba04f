// The program's entry point and its one window procedure: creates the window, runs the idle loop that
// paces the sweep, and routes messages to the shell and the controller. Both builds share this file.
#include "controller.h"
#include "shell.h"

static const char title[] = "Amplitude Modulation";
static const PenName amplitudePens[] = {THIN_GREEN, BLACK, RED, BLUE};
static const int amplitudePenCount = sizeof amplitudePens / sizeof amplitudePens[0];

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(amplitudePens, amplitudePenCount);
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
            // Fonts first, then the pens.
            deleteFonts();
            deletePens(amplitudePens, amplitudePenCount);
            PostQuitMessage(0);
            return 0;
    }
    // Everything else, WM_TIMER included (this program has no timer), gets default processing.
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    HWND window = createProgramWindow(instance, title, windowProc);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    // Returns -1 at once when there is no performance counter to pace the sweep.
    return runSweepLoop(window, running, sweepStep);
}
