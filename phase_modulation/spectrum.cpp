// The spectrum display: a square graticule of 10 x 10 divisions at 10 dB per division whose top edge is
// 0 dB (the unmodulated carrier), a linear spectrum above it, and the index readout below the phasors.
// It keeps no state: every position is computed from the client size at each call.
#include "spectrum.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "bessel.h"
#include "pixel_conversion.h"
#include "shell.h"

// Positions shared by the graticule and the lines, from the client size.
struct SpectrumLayout {
    int division;        // one graticule division
    int left;            // left edge of the graticule
    int centre;          // centre line, where the carrier stands
    int bottom;          // bottom edge, -100 dB
    int top;             // top edge, 0 dB
    int linearBaseline;  // zero of the linear spectrum
    double unitLength;   // linear length of a unit amplitude
    int lineSpacing;     // between adjacent spectral lines
    double logScale;     // pixels per decade of amplitude, negative because y grows downwards
};

static SpectrumLayout spectrumLayout(int width, int height) {
    SpectrumLayout layout;
    layout.division = width / 50;
    layout.left = (7 * width) / 10;
    layout.centre = layout.left + 5 * layout.division;
    layout.bottom = (4 * height) / 5;
    layout.top = layout.bottom - 10 * layout.division;
    layout.linearBaseline = height / 3;
    layout.unitLength = height / 4;
    layout.lineSpacing = (5 * layout.division) / 8;
    layout.logScale = -2 * layout.division;
    return layout;
}

// Top end of the logarithmic line of amplitude j: 20·log10|j| dB below the top edge. Summed in 64 bits
// and clamped, so that an amplitude of exactly 0 (an infinite logarithm) cannot overflow the sum.
static int logarithmicLineTop(const SpectrumLayout& layout, double j) {
    const long long y = static_cast<long long>(layout.bottom) +
                        truncToInt(std::log10(std::fabs(j)) * layout.logScale) - 10LL * layout.division;
    if (y > INT_MAX) {
        return INT_MAX;
    }
    if (y < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(y);
}

static void drawLine(HDC hdc, int x1, int y1, int x2, int y2) {
    MoveToEx(hdc, x1, y1, NULL);
    LineTo(hdc, x2, y2);
}

void drawSpectrumGraticule(HDC hdc, int width, int height, HPEN pen) {
    const SpectrumLayout layout = spectrumLayout(width, height);
    const int d = layout.division;

    SelectObject(hdc, pen);
    SetROP2(hdc, R2_COPYPEN);
    for (int j = 0; j <= 10; ++j) {
        drawLine(hdc, layout.left, layout.bottom - j * d, layout.left + 10 * d, layout.bottom - j * d);
        drawLine(hdc, layout.left + j * d, layout.bottom, layout.left + j * d, layout.top);
    }

    SelectObject(hdc, smallFont);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    beginTextGroup(hdc, tr("Spectrum analyzer, 10 dB per division, 36 kHz span"));
    drawTextLine(hdc, layout.centre, layout.bottom + 5, tr("Spectrum Analyzer"));
    drawTextLine(hdc, layout.centre, layout.bottom + 25, tr("10 dB/div; 36 kHz span"));
    endTextGroup(hdc);

    drawLine(hdc, layout.left, layout.linearBaseline, layout.left + 10 * d, layout.linearBaseline);
    SetTextAlign(hdc, TA_BOTTOM | TA_CENTER);
    beginTextGroup(hdc, tr("Linear spectrum"));
    drawTextLine(hdc, layout.centre, layout.linearBaseline - 9 * d, tr("Linear Spectrum"));
    endTextGroup(hdc);
}

void drawSpectrum(HDC hdc, int width, int height, HPEN carrierPen, HPEN sidebandPen, double index) {
    const SpectrumLayout layout = spectrumLayout(width, height);
    const int xc = layout.centre;
    const int yl = layout.linearBaseline;
    const int yb = layout.bottom;
    // Below this amplitude (-100 dB, the bottom edge) a sideband gets no logarithmic line.
    const double smallestShown = 0.00001;

    SelectObject(hdc, carrierPen);
    SetROP2(hdc, R2_NOTXORPEN);
    const double carrier = besselJ0(index);
    drawLine(hdc, xc, yl, xc, yl - truncToInt(carrier * layout.unitLength));
    drawLine(hdc, xc, yb, xc, logarithmicLineTop(layout, carrier));

    SelectObject(hdc, sidebandPen);
    const double first = besselJ1(index);
    const int firstLength = truncToInt(first * layout.unitLength);
    // The lower first-order sideband has the opposite sign.
    drawLine(hdc, xc + layout.lineSpacing, yl, xc + layout.lineSpacing, yl - firstLength);
    drawLine(hdc, xc - layout.lineSpacing, yl, xc - layout.lineSpacing, yl + firstLength);
    if (std::fabs(first) > smallestShown) {
        const int y = logarithmicLineTop(layout, first);
        drawLine(hdc, xc + layout.lineSpacing, yb, xc + layout.lineSpacing, y);
        drawLine(hdc, xc - layout.lineSpacing, yb, xc - layout.lineSpacing, y);
    }

    for (int n = 2; n <= 7; ++n) {
        const double j = besselJn(n, index);
        const int xu = xc + n * layout.lineSpacing;
        const int xl = xc - n * layout.lineSpacing;
        // The lower sideband of order n is (-1)^n times the upper one.
        const double p = j * layout.unitLength;
        const double lowerSign = n % 2 == 0 ? 1.0 : -1.0;
        drawLine(hdc, xu, yl, xu, yl - truncToInt(p));
        drawLine(hdc, xl, yl, xl, yl - truncToInt(lowerSign * p));
        if (std::fabs(j) > smallestShown) {
            const int y = logarithmicLineTop(layout, j);
            drawLine(hdc, xu, yb, xu, y);
            drawLine(hdc, xl, yb, xl, y);
        }
    }

    SelectObject(hdc, smallFont);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    char readout[256];
    const int length = std::snprintf(readout, sizeof readout,
                                     // Translators: at most 240 bytes; the spaces at both ends cover a
                                     // longer previous value.
                                     tr(" Modulation Index = m = %.2f  "), index);
    useDecimalSeparator(readout);
    // An index too large for the buffer shows its first characters rather than reading past the end.
    TextOutA(hdc, width / 3, yb - 25, readout, std::clamp(length, 0, (int)sizeof readout - 1));

    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    SetROP2(hdc, R2_COPYPEN);
}
