// The Win32 drawing calls on a device context: raster mode, current position, lines and ellipses.
// They read the context's state, record the figure in the surface's display list and hand it to the
// rasterizer; they never touch pixels.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/rasterizer.h"

using namespace modlab::gdi;

namespace {

RasterOp rasterOpOf(const DeviceContext& context) {
    return context.rasterMode == R2_NOTXORPEN ? RasterOp::NotXorPen : RasterOp::CopyPen;
}

// The colour a not-xor pen or brush shows over the background it is drawn across: NOT (colour XOR
// pixel) with the commonest of the pixels at `points` before the figure is drawn. A line along another
// shows the colour the two give together; a line across others keeps the colour it has over the
// background, where most of its pixels lie.
Color notXorShown(const Surface& surface, Color color, const std::vector<POINT>& points) {
    std::vector<Color> seen;
    for (const POINT& point : points) {
        if (surface.contains(point.x, point.y)) {
            seen.push_back(surface.pixel(point.x, point.y));
        }
    }
    Color background = 0xFFFFFF;
    std::size_t most = 0;
    for (const Color candidate : seen) {
        const auto count = static_cast<std::size_t>(std::count(seen.begin(), seen.end(), candidate));
        if (count > most) {
            most = count;
            background = candidate;
        }
    }
    return ~(color ^ background) & 0xFFFFFF;
}

// Points evenly along the segment, at the centres of nine equal parts.
std::vector<POINT> pointsAlong(POINT from, POINT to) {
    constexpr int parts = 9;
    std::vector<POINT> points;
    for (int k = 0; k < parts; ++k) {
        const double t = (k + 0.5) / parts;
        points.push_back(POINT{static_cast<LONG>(from.x + t * (static_cast<double>(to.x) - from.x)),
                               static_cast<LONG>(from.y + t * (static_cast<double>(to.y) - from.y))});
    }
    return points;
}

int midpoint(int a, int b) {
    return static_cast<int>((std::int64_t{a} + b) / 2);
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
    const POINT from = context->position;
    DisplayList& drawing = context->target->drawing();
    if (drawing.recording()) {
        const Color pen = context->penValues.color & 0xFFFFFF;
        const bool notXor = context->rasterMode == R2_NOTXORPEN;
        drawing.line(from.x, from.y, x, y, context->penValues.width, pen, notXor,
                     notXor ? notXorShown(*context->target, pen, pointsAlong(from, POINT{x, y})) : pen);
    }
    drawLine(*context->target, from.x, from.y, x, y, context->penValues.width, context->penValues.color,
             rasterOpOf(*context));
    context->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    const DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr) {
        return FALSE;
    }
    const BrushObject& brush = context->brushValues;
    const std::optional<Color> fill =
        brush.hollow ? std::nullopt : std::optional<Color>(brush.color & 0xFFFFFF);
    DisplayList& drawing = context->target->drawing();
    if (drawing.recording()) {
        // In not-xor mode the outline shows the colour it gives over the pixels at the curve's four
        // extremes, the inside the one at the centre; a white brush changes no pixel and shows nothing.
        const Color pen = context->penValues.color & 0xFFFFFF;
        const bool notXor = context->rasterMode == R2_NOTXORPEN;
        const int centerX = midpoint(left, right), centerY = midpoint(top, bottom);
        std::optional<Color> shownFill = fill;
        Color shownPen = pen;
        if (notXor) {
            const Surface& surface = *context->target;
            shownPen = notXorShown(
                surface, pen,
                {POINT{centerX, std::min(top, bottom)}, POINT{centerX, std::max(top, bottom) - 1},
                 POINT{std::min(left, right), centerY}, POINT{std::max(left, right) - 1, centerY}});
            if (fill) {
                shownFill =
                    *fill == 0xFFFFFF
                        ? std::nullopt
                        : std::optional<Color>(notXorShown(surface, *fill, {POINT{centerX, centerY}}));
            }
        }
        drawing.ellipse({left, top, right, bottom}, context->penValues.width, pen, shownFill, notXor,
                        shownPen);
    }
    drawEllipse(*context->target, left, top, right, bottom, context->penValues.width,
                context->penValues.color, fill, rasterOpOf(*context));
    return TRUE;
}
