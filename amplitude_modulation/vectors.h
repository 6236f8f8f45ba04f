// The rotating-vector display: the fixed carrier vector and the two sideband vectors turning in opposite
// directions from its tip.
#pragma once

#include "win32.h"

// Draws the carrier in copy mode and toggles the sideband vectors (not-xor) for the current vectorPhase
// and sidebandAmplitude, through a device context of its own. Two calls with unchanged state leave the
// screen as it was.
void drawVectors(HWND window);
