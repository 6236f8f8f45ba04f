// The program's one window: its class, its creation at 1000 x 700, and the client size that every
// drawing reads. Results of registration and creation are not examined; the program carries on.
#include "shell.h"

HINSTANCE programInstance;
int clientWidth, clientHeight;

void storeClientSize(LPARAM lParam) {
    // Both halves are unsigned 16-bit, zero-extended.
    clientWidth = LOWORD(lParam);
    clientHeight = HIWORD(lParam);
}

HWND createProgramWindow(HINSTANCE instance, const char* title, WNDPROC windowProc) {
    programInstance = instance;

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = title;
    windowClass.hIconSm = LoadIconA(NULL, IDI_APPLICATION);
    RegisterClassExA(&windowClass);

    return CreateWindowExA(0, title, title, WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700, NULL, NULL, instance, NULL);
}
