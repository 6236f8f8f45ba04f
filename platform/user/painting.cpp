// Update regions, device contexts for windows and presenting: InvalidateRect, GetDC/ReleaseDC,
// BeginPaint/EndPaint. Drawing itself belongs to the GDI; this file only hands out and takes back contexts.
#include <algorithm>

#include "gdi/gdi.h"
#include "window.h"

namespace modlab::user {

namespace {

// Right and bottom lie outside the rectangle, so equal edges already mean empty, and so do
// reversed ones such as left 120, right 100.
bool isEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Records which window the context was opened for, since closeContext takes back only contexts
// found in that table under the same window. A failed creation leaves no entry.
HDC openContext(Window& window) {
    HDC hdc = gdi::createDeviceContext(window.surface);
    if (hdc != nullptr) {
        windowTable().openContexts[hdc] = window.handle;
    }
    return hdc;
}

// Ends a context handed out for `hwnd` and presents the window; false when it was not one of its.
bool closeContext(HWND hwnd, HDC hdc) {
    auto& table = windowTable();
    auto found = table.openContexts.find(hdc);
    if (found == table.openContexts.end() || found->second != hwnd) {
        return false;
    }
    table.openContexts.erase(found);
    gdi::deleteDeviceContext(hdc);
    // Drawing through a context changes only the window's surface; it reaches the backend here,
    // when the context is given back.
    if (Window* window = table.find(hwnd)) {
        presentWindow(*window);
    }
    return true;
}

void fillRect(gdi::Surface& surface, RECT area, gdi::Color color) {
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, surface.width());
    area.bottom = std::min<LONG>(area.bottom, surface.height());
    for (int y = area.top; y < area.bottom; ++y) {
        std::fill_n(&surface.pixel(area.left, y), std::max<LONG>(area.right - area.left, 0), color);
    }
    surface.texts().filled({area.left, area.top, area.right, area.bottom});
    surface.drawing().filled({area.left, area.top, area.right, area.bottom}, color);
}

// Copies the visible children of `window` (each with its own children first) onto its surface.
void composeChildren(Window& window) {
    // A child gets its own children before it is copied, so one copy carries its whole subtree. A
    // hidden child is skipped along with everything below it.
    for (Window* child : windowTable().children(window.handle)) {
        if (!child->visible) {
            continue;
        }
        composeChildren(*child);
        gdi::copyOnto(child->surface, window.surface, child->x, child->y);
    }
}

}  // namespace

// Keeps one bounding rectangle per window, clipped to the surface; a null `rect` means all of it.
// With 10..20 pending, adding 50..60 gives 10..60, gap included. An erase request sticks until
// BeginPaint, even if later calls pass false.
void invalidate(Window& window, const RECT* rect, bool erase) {
    RECT area{0, 0, window.surface.width(), window.surface.height()};
    if (rect != nullptr) {
        area.left = std::max(area.left, rect->left);
        area.top = std::max(area.top, rect->top);
        area.right = std::min(area.right, rect->right);
        area.bottom = std::min(area.bottom, rect->bottom);
    }
    if (isEmpty(area)) {
        return;
    }
    // BeginPaint leaves the region all zeros, so joining it without this test would stretch every
    // new area to the origin: 50..60 would become 0..60.
    if (window.needsPaint()) {
        area.left = std::min(area.left, window.update.left);
        area.top = std::min(area.top, window.update.top);
        area.right = std::max(area.right, window.update.right);
        area.bottom = std::max(area.bottom, window.update.bottom);
    }
    window.update = area;
    window.eraseOnPaint = window.eraseOnPaint || erase;
}

// Whichever window changed, the whole top-level window is composed again, because the backend is
// handed only the top-level surface.
void presentWindow(Window& window) {
    Window* top = topLevelOf(&window);
    if (top == nullptr || !top->native) {
        return;
    }
    composeChildren(*top);
    top->native->surfaceChanged(top->surface);
}

}  // namespace modlab::user

using namespace modlab::user;

// Posts nothing: the queue makes WM_PAINT from the update region when it is asked for a message.
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* window = windowTable().find(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    invalidate(*window, rect, erase != FALSE);
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    Window* window = windowTable().find(hwnd);
    return window != nullptr ? openContext(*window) : nullptr;
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    return closeContext(hwnd, hdc) ? 1 : 0;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* window = windowTable().find(hwnd);
    if (window == nullptr || paint == nullptr) {
        return nullptr;
    }
    RECT area = window->needsPaint() ? window->update : RECT{0, 0, 0, 0};
    bool erase = window->eraseOnPaint && !isEmpty(area);
    HBRUSH background = window->windowClass->background;
    if (erase && background != nullptr) {
        fillRect(window->surface, area, modlab::gdi::brushColor(background));
    }
    // Cleared before the program draws, so the queue stops producing WM_PAINT for this area, while
    // an invalidation made during painting counts towards the next one.
    window->update = RECT{0, 0, 0, 0};
    window->eraseOnPaint = false;

    *paint = PAINTSTRUCT{};
    paint->hdc = openContext(*window);
    // Set when the area still has to be erased: the class has no background brush.
    paint->fErase = erase && background == nullptr ? TRUE : FALSE;
    paint->rcPaint = area;
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr || windowTable().find(hwnd) == nullptr) {
        return FALSE;
    }
    // Presents what was painted. The result is ignored, so a context not opened for this window
    // stays open and TRUE is still returned.
    closeContext(hwnd, paint->hdc);
    return TRUE;
}
