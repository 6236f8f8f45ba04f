// The spectrum-analyzer view on the right of the window: its graticule and labels, and the carrier and
// sideband lines of the phase-modulated carrier on a logarithmic and a signed linear scale.
#pragma once

#include "win32.h"

// The 10 x 10 graticule with its labels and the linear-spectrum baseline, in plain drawing mode.
void drawSpectrumGraticule(HDC hdc, int width, int height, HPEN pen);
// The spectral lines for the modulation index, drawn in not-xor mode so that a second call with the
// same arguments removes them, and the index readout (opaque text, written over in place).
void drawSpectrum(HDC hdc, int width, int height, HPEN carrierPen, HPEN sidebandPen, double index);
