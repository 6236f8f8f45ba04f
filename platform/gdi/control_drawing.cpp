// The fills the platform's controls are drawn with, each clipped to the surface.
#include "gdi/control_drawing.h"

#include <algorithm>

namespace modlab::gdi {

void fillRect(Surface& surface, int left, int top, int right, int bottom, Color color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface.width());
    bottom = std::min(bottom, surface.height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            surface.pixel(x, y) = color;
        }
    }
    surface.texts().filled({left, top, right, bottom});
    surface.drawing().filled({left, top, right, bottom}, color);
}

// Each edge is clipped on its own, so one that lies off the surface vanishes instead of moving to
// the surface's border.
void drawFrame(Surface& surface, int left, int top, int right, int bottom, Color color) {
    fillRect(surface, left, top, right, top + 1, color);
    fillRect(surface, left, bottom - 1, right, bottom, color);
    fillRect(surface, left, top, left + 1, bottom, color);
    fillRect(surface, right - 1, top, right, bottom, color);
}

void drawFocusMark(Surface& surface, int left, int top, int right, int bottom, Color color) {
    auto dot = [&](int x, int y) {
        if (surface.contains(x, y) && (x + y) % 2 == 0) {
            surface.pixel(x, y) = color;
            surface.drawing().filled({x, y, x + 1, y + 1}, color);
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

}  // namespace modlab::gdi
