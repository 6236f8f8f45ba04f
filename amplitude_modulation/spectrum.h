// The spectrum display: the linear and the 10 dB/div graticules with the three spectral lines, the
// program's heading and the percent-AM and dB-down readouts.
#pragma once

#include "win32.h"

// Draws the display for sidebandAmplitude (draw non-zero), or erases it by drawing its lines in white
// (draw 0); the texts are written in black either way. Leaves smallFont, TA_LEFT and its last pen
// selected in the context.
void drawAmSpectrum(HDC hdc, int width, int height, int draw);
