// Start-up, the message loop and the window procedure of phase-modulation. The procedure only routes:
// drawing and state belong to the controller, pens, fonts and loops to the shell.
#include "controller.h"
#include "shell.h"

static const char title[] = "Phase Modulation";

static const PenName penOrder[] = {BLUE, RED, BLACK, OLIVE, GREEN};
static const int penCount = sizeof penOrder / sizeof penOrder[0];

static const FontHeights titleHeights = {50, 40, 35};
static const FontHeights headingHeights = {30, 22, 17};
static const FontHeights smallHeights = {17, 15, 12};

static const UINT_PTR animationTimer = 1;

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createPens(penOrder, penCount);
            createFonts(titleHeights, headingHeights, smallHeights);
            return 0;
        case WM_SIZE:
            storeClientSize(lParam);
            return 0;
        case WM_PAINT:
            paintWindow(window);
            return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_RETURN:
                case VK_UP:
                case VK_DOWN:
                case VK_F1:
                case VK_F2:
                    handleKey(window, wParam);
                    break;
            }
            // Every other key is swallowed.
            return 0;
        case WM_TIMER:
            handleTick(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, animationTimer);
            deletePens(penOrder, penCount);
            deleteFonts();
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    HWND window = createProgramWindow(instance, title, windowProc);
    if (!startAnimationTimer(window, title)) {
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return runBlockingLoop();
}
