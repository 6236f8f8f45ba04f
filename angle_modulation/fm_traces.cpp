// The frequency-modulation traces: a sine-wave modulating signal in the upper row, the carrier it
// frequency-modulates (10 times its frequency, index 4) in the middle row, and the arrow that shows the
// instantaneous frequency on the lower row's scale. Geometry comes from the client size of each call;
// the only memory is the three stored points.
#include "fm_traces.h"

#include <cmath>

#include "pixel_conversion.h"

POINT modulatingPoint, carrierPoint, indicatorPoint;

// The carrier's starting phase, a quarter turn taken as 3.14159 / 4.
static const double carrierStartPhase = 0.7853975;

double modulatingSignal(int position) {
    return std::sin(position * radiansPerDegree);
}

int indicatorTipX(int width, int position) {
    return width / 2 - truncToInt(modulatingSignal(position) * (-100));
}

void drawIndicatorArrow(HDC hdc, int tipX, int tipY) {
    MoveToEx(hdc, tipX, tipY, NULL);
    LineTo(hdc, tipX + 7, tipY + 7);
    MoveToEx(hdc, tipX, tipY, NULL);
    LineTo(hdc, tipX - 7, tipY + 7);
    MoveToEx(hdc, tipX, tipY, NULL);
    LineTo(hdc, tipX, tipY + 40);
}

void drawFmStep(HDC hdc, int width, int height, HPEN tracePen, HPEN indicatorPen, int position) {
    const int traceStartX = width / 4;
    const double pixelsPerDegree = width * 0.001;
    const int modulatingAxisY = height / 4;
    const int carrierAxisY = height / 2;
    const int indicatorAxisY = (3 * height) / 4;
    const int amplitude = height / 9;
    const int scaleCentreX = width / 2;  // where the arrow stands for the unmodulated carrier

    SelectObject(hdc, tracePen);
    SetROP2(hdc, R2_COPYPEN);

    if (position == 0) {
        modulatingPoint = {traceStartX, modulatingAxisY};
        // The carrier's own value at position 0, so its trace starts on its curve.
        carrierPoint = {traceStartX,
                        carrierAxisY + truncToInt(amplitude * std::sin(carrierStartPhase -
                                                                       modulationIndex * std::cos(0.0)))};
        indicatorPoint = {scaleCentreX, indicatorAxisY};
    }

    const double theta = position * radiansPerDegree;
    const double signal = modulatingSignal(position);
    const int x = traceStartX + truncToInt(pixelsPerDegree * position);

    // Positive values of the modulating signal go up the screen.
    MoveToEx(hdc, modulatingPoint.x, modulatingPoint.y, NULL);
    modulatingPoint = {x, modulatingAxisY - truncToInt(amplitude * signal)};
    LineTo(hdc, modulatingPoint.x, modulatingPoint.y);

    // The carrier's phase: 10 times the modulating phase, plus the start, minus 4 cos theta, whose rate
    // of change 4 sin theta is the frequency deviation. Positive values go down the screen.
    const double carrierPhase =
        position * carrierRadiansPerDegree + carrierStartPhase - modulationIndex * std::cos(theta);
    MoveToEx(hdc, carrierPoint.x, carrierPoint.y, NULL);
    carrierPoint = {x, carrierAxisY + truncToInt(amplitude * std::sin(carrierPhase))};
    LineTo(hdc, carrierPoint.x, carrierPoint.y);

    // The arrow keeps the row it was given at position 0, even after a resize.
    SetROP2(hdc, R2_NOTXORPEN);
    SelectObject(hdc, indicatorPen);
    indicatorPoint.x = indicatorTipX(width, position);
    drawIndicatorArrow(hdc, indicatorPoint.x, indicatorPoint.y);
}
