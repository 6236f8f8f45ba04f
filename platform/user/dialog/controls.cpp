// The control classes' registration and the few fills the controls draw with.
#include <algorithm>

#include "user/dialog/controls.h"
#include "user/window.h"

namespace modlab::dialog {

bool registerControlClasses() {
    auto& table = user::windowTable();
    const struct {
        const char* name;
        WNDPROC procedure;
    } classes[] = {{"BUTTON", pushButtonProc}, {"EDIT", editControlProc}};
    for (const auto& entry : classes) {
        if (table.findClass(entry.name) == nullptr) {
            user::WindowClass windowClass;
            windowClass.name = entry.name;
            windowClass.procedure = entry.procedure;
            if (table.registerClass(windowClass) == 0) {
                return false;
            }
        }
    }
    return true;
}

void fillRect(gdi::Surface& surface, int left, int top, int right, int bottom, gdi::Color color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface.width());
    bottom = std::min(bottom, surface.height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            surface.pixel(x, y) = color;
        }
    }
}

void drawFrame(gdi::Surface& surface, int left, int top, int right, int bottom, gdi::Color color) {
    fillRect(surface, left, top, right, top + 1, color);
    fillRect(surface, left, bottom - 1, right, bottom, color);
    fillRect(surface, left, top, left + 1, bottom, color);
    fillRect(surface, right - 1, top, right, bottom, color);
}

void drawFocusMark(gdi::Surface& surface, int left, int top, int right, int bottom, gdi::Color color) {
    auto dot = [&](int x, int y) {
        if (surface.contains(x, y) && (x + y) % 2 == 0) {
            surface.pixel(x, y) = color;
        }
    };
    for (int x = left; x < right; ++x) {
        dot(x, top);
        dot(x, bottom - 1);
    }
    for (int y = top; y < bottom; ++y) {
        dot(left, y);
        dot(right - 1, y);
    }
}

}  // namespace modlab::dialog
