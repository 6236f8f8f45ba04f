// The phasor diagram on the left of the window: the carrier, the chained sideband pairs of orders 1 to
// 7 and their resultant, seen from a frame that turns with the carrier.
#pragma once

#include "win32.h"

// One degree of the modulating tone per animation step, reckoned at 57.3 degrees to the radian.
const double phaseStep = 0.017452006980802792;

// The whole figure for the modulation index at animation step `step`, in not-xor mode, so that a
// second call with the same arguments removes it. Leaves the resultant pen and not-xor selected.
void drawPhasors(HDC hdc, int width, int height, HPEN carrierPen, HPEN sidebandPen, HPEN resultantPen,
                 double index, int step);

// The angle from the vertical of the resultant's arrowhead, whose tip is the end of the sideband chain:
// taken from the chain end's height above the origin alone, negative when the end lies right of the
// origin, and 0 below 0.21 radian or when the height gives no angle.
double resultantAngle(POINT chainEnd, int originX, int originY, double unitLength);
