// The frequency-modulation picture's moving parts: the modulating trace, the modulated carrier and the
// instantaneous-frequency arrow, extended by one step per call. Nothing here repaints history.
#pragma once

#include "win32.h"

// Degrees of the modulating tone to radians, at 57.3 degrees to the radian, and ten times that for the
// carrier's own phase: the carrier runs at ten times the modulating frequency.
const double radiansPerDegree = 0.017452006980802792;
const double carrierRadiansPerDegree = 0.17452006980802792;
// Peak phase deviation of the carrier in radians; with a sine-wave modulating signal, also the peak
// frequency deviation in multiples of the modulating frequency.
const double modulationIndex = 4.0;

// The modulating signal, a sine of amplitude 1, at `position` degrees: the arrow's deviation from the
// carrier frequency as a fraction of the peak deviation.
double modulatingSignal(int position);

// End of the last modulating-trace segment, end of the last carrier segment, and the arrow's tip as last
// drawn. Set by the call with position 0, otherwise only moved forward by drawFmStep.
extern POINT modulatingPoint, carrierPoint, indicatorPoint;

// The x of the arrow's tip for a position (degrees at 57.3 to the radian) at this client width: the
// centre of the scale plus 100 pixels times the sine of the modulating signal's phase.
int indicatorTipX(int width, int position);

// The arrow of the indicator row with its tip at (tipX, tipY): two 7 x 7 barbs and a 40-pixel shaft
// pointing up. Drawn with whatever pen and raster mode the context holds; in R2_NOTXORPEN a second
// drawing removes it. Leaves the current position at the lower end of the shaft.
void drawIndicatorArrow(HDC hdc, int tipX, int tipY);

// Extends both traces to `position` with tracePen (copy mode) and moves the arrow with indicatorPen
// (not-xor mode: it draws the arrow at the new tip; the previous one must be removed by the caller's
// repeat of the previous position). Leaves indicatorPen selected and R2_NOTXORPEN set.
void drawFmStep(HDC hdc, int width, int height, HPEN tracePen, HPEN indicatorPen, int position);
