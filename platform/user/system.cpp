// The rest of USER32 and KERNEL32 that the programs use: the message box, the stock icon and cursor,
// screen metrics and the performance counter. Each answers from the backend; none keeps state.
#include <cstdint>

#include "window.h"

using namespace modlab::user;

namespace {

// Opaque, never dereferenced: the programs only hand them back to RegisterClassExA.
const HICON applicationIcon = reinterpret_cast<HICON>(std::uintptr_t{0x7F00});
const HCURSOR arrowCursor = reinterpret_cast<HCURSOR>(std::uintptr_t{0x7F01});

// Screens are taken as 16:9 where the backend gives only a width; a caption is 31 pixels high.
constexpr int screenAspectWidth = 16;
constexpr int screenAspectHeight = 9;
constexpr int captionHeight = 31;

bool isStockName(LPCSTR name, LPCSTR stockName) {
    return name == stockName;
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    modlab::NativeWindow* native = nullptr;
    if (owner != nullptr) {
        Window* window = topLevelOf(windowTable().find(owner));
        if (window == nullptr) {
            return 0;
        }
        native = window->native.get();
    }
    return modlab::backend().messageBox(native, text != nullptr ? text : "",
                                        caption != nullptr ? caption : "Error", type);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return instance == nullptr && isStockName(name, IDI_APPLICATION) ? applicationIcon : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return instance == nullptr && isStockName(name, IDC_ARROW) ? arrowCursor : nullptr;
}

int WINAPI GetSystemMetrics(int index) {
    int width = modlab::backend().fullScreenClientWidth();
    int height = width * screenAspectHeight / screenAspectWidth;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return width;
        case SM_CYSCREEN:
            return height;
        case SM_CYFULLSCREEN:
            return height - captionHeight;
        default:
            return 0;
    }
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        return FALSE;
    }
    frequency->QuadPart = modlab::backend().performanceFrequency();
    return frequency->QuadPart != 0 ? TRUE : FALSE;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        return FALSE;
    }
    if (modlab::backend().performanceFrequency() == 0) {
        count->QuadPart = 0;
        return FALSE;
    }
    count->QuadPart = modlab::backend().performanceCount();
    return TRUE;
}
