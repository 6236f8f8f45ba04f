// The rotating-vector display: the fixed carrier vector and the two sideband vectors turning in opposite
// directions from its tip.
#pragma once

#include "win32.h"

// The angle in radians of the upper sideband vector from the right (counter-clockwise), and of the lower
// one from the left (clockwise), at phase counter `phase`: the modulating signal's phase. The three
// vectors add up to 1 + 2 sidebandAmplitude sin(angle) times the carrier, along it.
double sidebandAngle(int phase);

// Draws the carrier in copy mode and toggles the sideband vectors (not-xor) for the current vectorPhase
// and sidebandAmplitude, through a device context of its own. Two calls with unchanged state leave the
// screen as it was.
void drawVectors(HWND window);
