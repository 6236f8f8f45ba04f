// The phasor diagram: carrier, sideband pairs chained tip to tail, and the resultant back to the origin,
// all in not-xor mode so that the controller animates the figure by drawing each step twice. Nothing is
// kept between calls; the figure is a function of the client size, the index and the step.
#include "phasors.h"

#include <cmath>

#include "bessel.h"
#include "pixel_conversion.h"

// Half the opening of a sideband arrowhead: its strokes point back along the shaft, about 135 degrees
// either side of the phasor's direction.
static const double sidebandBarb = 2.3561925;
// The resultant's strokes: 45 degrees (at 57.3 to the radian) either side of its reversed direction.
static const double resultantBarb = 0.7853403141361257;
// Below this angle the resultant's arrowhead is drawn upright.
static const double smallestTilt = 0.21;

static POINT currentPosition(HDC hdc) {
    POINT position = {0, 0};
    GetCurrentPositionEx(hdc, &position);
    return position;
}

// Two strokes of 7 pixels at the tip of a sideband phasor at angle theta. The signs turn the stroke
// directions the same way as the phasor: (-1, -1) for upper sidebands, (-1, +1) for odd and (+1, -1)
// for even lower sidebands.
static void drawSidebandArrowhead(HDC hdc, POINT tip, double theta, int xSign, int ySign) {
    const double strokeAngles[2] = {theta + sidebandBarb, theta - sidebandBarb};
    for (double phi : strokeAngles) {
        LineTo(hdc, tip.x + xSign * truncToInt(7 * std::sin(phi)),
               tip.y + ySign * truncToInt(7 * std::cos(phi)));
        MoveToEx(hdc, tip.x, tip.y, NULL);
    }
}

double resultantAngle(POINT chainEnd, int originX, int originY, double unitLength) {
    const double q = (static_cast<double>(originY) - chainEnd.y) / unitLength;
    double alpha = std::acos(q);
    if (chainEnd.x > originX) {
        alpha = -alpha;
    }
    // Also catches the heights that give no angle: acos outside [-1, 1], or a zero unit length.
    if (!(std::fabs(alpha) >= smallestTilt)) {
        alpha = 0.0;
    }
    return alpha;
}

void drawPhasors(HDC hdc, int width, int height, HPEN carrierPen, HPEN sidebandPen, HPEN resultantPen,
                 double index, int step) {
    const int cx = width / 3;
    const int cy = (2 * height) / 5;
    const double r = height / 4;
    // Only a phasor longer than this gets an arrowhead.
    const int g = height / 100;
    const double beta = step * phaseStep;

    SelectObject(hdc, carrierPen);
    SetROP2(hdc, R2_NOTXORPEN);
    double j[8];
    for (int n = 0; n <= 7; ++n) {
        j[n] = besselJn(n, index);
    }

    // The carrier stands still in this frame: straight up, or down when J0 is negative.
    MoveToEx(hdc, cx, cy, NULL);
    const double p = j[0] * r;
    const int carrierLength = truncToInt(p);
    LineTo(hdc, cx, cy - carrierLength);
    if (std::abs(carrierLength) > g) {
        const POINT tip = {cx, cy - carrierLength};
        const int e = p > 0 ? 7 : -7;
        LineTo(hdc, tip.x - 7, tip.y + e);
        MoveToEx(hdc, tip.x, tip.y, NULL);
        LineTo(hdc, tip.x + 7, tip.y + e);
        MoveToEx(hdc, tip.x, tip.y, NULL);
    }

    // Order n turns n times as fast as the tone: the upper sideband counter-clockwise on the screen,
    // the lower, (-1)^n times as long, clockwise.
    SelectObject(hdc, sidebandPen);
    for (int n = 1; n <= 7; ++n) {
        const POINT start = currentPosition(hdc);
        const double theta = n * beta;
        const int u = truncToInt(std::cos(theta) * j[n] * r);
        const int v = truncToInt(std::sin(theta) * j[n] * r);
        const bool odd = n % 2 == 1;
        const bool arrowheads = truncToInt(j[n] * r) > g;

        LineTo(hdc, start.x - v, start.y - u);
        const POINT upperTip = currentPosition(hdc);
        if (arrowheads) {
            drawSidebandArrowhead(hdc, upperTip, theta, -1, -1);
        }

        if (odd) {
            LineTo(hdc, upperTip.x - v, upperTip.y + u);
        } else {
            LineTo(hdc, upperTip.x + v, upperTip.y - u);
        }
        const POINT lowerTip = currentPosition(hdc);
        if (arrowheads) {
            drawSidebandArrowhead(hdc, lowerTip, theta, odd ? -1 : 1, odd ? 1 : -1);
        }
    }

    // The resultant runs from the end of the chain back to the origin; its arrowhead sits at the end.
    SelectObject(hdc, resultantPen);
    const POINT tip = currentPosition(hdc);
    const double alpha = resultantAngle(tip, cx, cy, r);
    LineTo(hdc, cx, cy);
    MoveToEx(hdc, tip.x, tip.y, NULL);
    LineTo(hdc, tip.x + truncToInt(10 * std::sin(alpha + resultantBarb)),
           tip.y + truncToInt(10 * std::cos(alpha + resultantBarb)));
    MoveToEx(hdc, tip.x, tip.y, NULL);
    LineTo(hdc, tip.x + truncToInt(10 * std::sin(alpha - resultantBarb)),
           tip.y + truncToInt(10 * std::cos(alpha - resultantBarb)));
}
