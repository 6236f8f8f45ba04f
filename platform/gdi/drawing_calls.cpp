// The Win32 drawing calls on a device context: raster mode, current position, lines and ellipses.
// They read the context's state and hand the figure to the rasterizer; they never touch pixels.
#include <optional>
#include <utility>

#include "gdi/device_context.h"
#include "gdi/rasterizer.h"

using namespace modlab::gdi;

namespace {

RasterOp rasterOpOf(const DeviceContext& context) {
    return context.rasterMode == R2_NOTXORPEN ? RasterOp::NotXorPen : RasterOp::CopyPen;
}

}  // namespace

// Only R2_COPYPEN and R2_NOTXORPEN exist; any other mode fails (returns 0) and changes nothing.
int WINAPI SetROP2(HDC hdc, int mode) {
    DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr || (mode != R2_COPYPEN && mode != R2_NOTXORPEN)) {
        return 0;
    }
    return std::exchange(context->rasterMode, mode);
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr) {
        return FALSE;
    }
    if (previous != nullptr) {
        *previous = context->position;
    }
    context->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    const DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr || position == nullptr) {
        return FALSE;
    }
    *position = context->position;
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr) {
        return FALSE;
    }
    drawLine(*context->target, context->position.x, context->position.y, x, y, context->penValues.width,
             context->penValues.color, rasterOpOf(*context));
    context->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    const DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr) {
        return FALSE;
    }
    const BrushObject& brush = context->brushValues;
    drawEllipse(*context->target, left, top, right, bottom, context->penValues.width,
                context->penValues.color, brush.hollow ? std::nullopt : std::optional<Color>(brush.color),
                rasterOpOf(*context));
    return TRUE;
}
