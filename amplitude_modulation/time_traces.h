// The four time traces (modulated carrier, upper sideband, unmodulated carrier, lower sideband) and
// their gray labels.
#pragma once

#include "win32.h"

// With traceDrawing 0 remembers the four points for the current sweepTime in previousPoints; with 1
// draws one segment per trace from the remembered point to the current one. Draws the labels in both
// cases, through a device context of its own.
void drawTimeTraces(HWND window);
