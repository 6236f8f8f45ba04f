// The rotating-vector display, seen by an observer who turns with the carrier: the carrier stands still
// and the upper and lower sidebands hang from its tip, turning in opposite directions at the modulating
// frequency. Draws only; the sweep step and the arrow keys decide when to erase and redraw.
#include "vectors.h"

#include <cmath>

#include "controller.h"
#include "pixel_conversion.h"
#include "shell.h"

// Three quarters of pi: each arrowhead stroke leaves the tip at this angle to the vector.
static const double arrowheadAngle = 2.3561925;
static const int carrierArrowhead = 7;    // stroke length in x and y, pixels
static const int sidebandArrowhead = 10;  // stroke length, pixels

double sidebandAngle(int phase) {
    return (phase * modulatingRadiansPerPeriod) / carrierPeriod;
}

void drawVectors(HWND window) {
    HDC hdc = GetDC(window);
    const int baseX = clientWidth / 3;
    const int baseY = (3 * clientHeight) / 5;
    const int carrierLength = clientHeight / 5;
    const int tipX = clientWidth / 3;
    const int tipY = (3 * clientHeight) / 5 - clientHeight / 5;

    // The carrier, drawn solidly every time.
    HPEN carrierPen = CreatePen(PS_SOLID, 2, 0x000000);
    SelectObject(hdc, carrierPen);
    MoveToEx(hdc, baseX, baseY, NULL);
    LineTo(hdc, tipX, tipY);
    LineTo(hdc, tipX - carrierArrowhead, tipY + carrierArrowhead);
    MoveToEx(hdc, tipX, tipY, NULL);
    LineTo(hdc, tipX + carrierArrowhead, tipY + carrierArrowhead);

    // The sidebands toggle: drawn twice with the same phase and length, they vanish.
    SetROP2(hdc, R2_NOTXORPEN);
    HPEN sidebandPen = CreatePen(PS_SOLID, 2, 0xFF0000);
    SelectObject(hdc, sidebandPen);
    DeleteObject(carrierPen);

    MoveToEx(hdc, tipX, tipY, NULL);
    const double theta = sidebandAngle(vectorPhase);
    const double length = carrierLength * sidebandAmplitude;
    // The upper end is truncated after the sum, the lower end's offset before the difference.
    const int upperX = truncToInt(tipX + length * std::cos(theta));
    const int upperY = truncToInt(tipY - length * std::sin(theta));
    LineTo(hdc, upperX, upperY);
    const double sides[2] = {theta + arrowheadAngle, theta - arrowheadAngle};
    for (double phi : sides) {
        MoveToEx(hdc, upperX, upperY, NULL);
        LineTo(hdc, upperX + truncToInt(sidebandArrowhead * std::cos(phi)),
               upperY - truncToInt(sidebandArrowhead * std::sin(phi)));
    }

    MoveToEx(hdc, tipX, tipY, NULL);
    const int lowerX = tipX - truncToInt(length * std::cos(theta));
    const int lowerY = tipY - truncToInt(length * std::sin(theta));
    LineTo(hdc, lowerX, lowerY);
    for (double phi : sides) {
        MoveToEx(hdc, lowerX, lowerY, NULL);
        LineTo(hdc, lowerX - truncToInt(sidebandArrowhead * std::cos(phi)),
               lowerY - truncToInt(sidebandArrowhead * std::sin(phi)));
    }

    SetROP2(hdc, R2_COPYPEN);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(sidebandPen);
    ReleaseDC(window, hdc);
}
