// The four time traces of the sweep. The modulated carrier is the sum of the other three, so that its
// envelope arises from the two sidebands before the viewer's eyes. Each call draws at most one segment
// per trace; the traces exist only as pixels and nothing here redraws them.
#include "time_traces.h"

#include <cmath>

#include "controller.h"
#include "pixel_conversion.h"
#include "shell.h"

static const COLORREF labelColour = 0x969696;  // gray

// The four points of the traces at time t for the current window size and sideband amplitude.
static TracePoints tracePointsAt(int t) {
    const int height = clientHeight;
    const int x = t / 30 + 5;  // 30 time units per pixel, whatever the window size
    const int carrierAmplitude = height / 10;
    const double sidebandSwing = height * sidebandAmplitude * 0.1;

    TracePoints points;
    points.carrier.x = x;
    points.carrier.y = truncToInt((11 * height) / 16 -
                                  carrierAmplitude * std::sin((t * carrierRadiansPerPeriod) / carrierPeriod));
    points.upperSideband.x = x;
    points.upperSideband.y =
        truncToInt(height / 2 -
                   sidebandSwing * std::sin((t * upperSidebandRadiansPerPeriod) / carrierPeriod - 1.570795));
    points.lowerSideband.x = x;
    points.lowerSideband.y =
        truncToInt((7 * height) / 8 -
                   sidebandSwing * std::sin((t * lowerSidebandRadiansPerPeriod) / carrierPeriod + 1.570795));
    // The three baselines less this offset leave the modulated carrier at about a fifth of the height.
    points.modulatedCarrier.x = x;
    points.modulatedCarrier.y =
        points.carrier.y + points.upperSideband.y + points.lowerSideband.y - (149 * height) / 80;
    return points;
}

static void drawSegment(HDC hdc, const POINT& from, const POINT& to) {
    MoveToEx(hdc, from.x, from.y, NULL);
    LineTo(hdc, to.x, to.y);
}

void drawTimeTraces(HWND window) {
    const TracePoints now = tracePointsAt(sweepTime);
    HDC hdc = GetDC(window);

    if (traceDrawing == 0) {
        previousPoints = now;
    } else {
        HPEN blackTracePen = CreatePen(PS_SOLID, 2, 0x000000);
        SelectObject(hdc, blackTracePen);
        drawSegment(hdc, previousPoints.carrier, now.carrier);

        HPEN blueTracePen = CreatePen(PS_SOLID, 2, 0xFF0000);
        SelectObject(hdc, blueTracePen);
        DeleteObject(blackTracePen);
        drawSegment(hdc, previousPoints.upperSideband, now.upperSideband);
        drawSegment(hdc, previousPoints.lowerSideband, now.lowerSideband);

        HPEN redTracePen = CreatePen(PS_SOLID, 2, 0x0000FF);
        SelectObject(hdc, redTracePen);
        DeleteObject(blueTracePen);
        drawSegment(hdc, previousPoints.modulatedCarrier, now.modulatedCarrier);

        SelectObject(hdc, GetStockObject(BLACK_PEN));
        DeleteObject(redTracePen);
    }

    // The labels return with every step, also after a repaint has wiped the traces.
    SelectObject(hdc, smallFont);
    SetTextColor(hdc, labelColour);
    SetTextAlign(hdc, TA_BASELINE);
    const int labelX = (5 * clientWidth) / 9;
    drawTextLine(hdc, labelX, clientHeight / 5, tr("Modulated Carrier"));
    drawTextLine(hdc, labelX, clientHeight / 2, tr("Upper sideband"));
    drawTextLine(hdc, labelX, (11 * clientHeight) / 16, tr("Unmodulated Carrier"));
    drawTextLine(hdc, labelX, (7 * clientHeight) / 8, tr("Lower sideband"));

    ReleaseDC(window, hdc);
}
