// The spectrum display: the linear and the 10 dB/div graticules with the three spectral lines, the
// program's heading and the percent-AM and dB-down readouts.
#pragma once

#include "win32.h"

// The two readouts' values for sideband amplitude v: the percentage of modulation, 200 v, and how far
// each sideband lies below the carrier, 6 - 20 log10(2v) dB (6 standing for the exact 6.02).
double percentModulation(double v);
double sidebandLevelBelowCarrier(double v);

// Draws the display for sidebandAmplitude (draw non-zero), or erases it by drawing its lines in white
// (draw 0); the texts are written in black either way. Leaves smallFont, TA_LEFT and its last pen
// selected in the context.
void drawAmSpectrum(HDC hdc, int width, int height, int draw);
