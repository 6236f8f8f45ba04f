// The power-versus-time display and the CCDF graticule: the program's pseudo-random generator, the trace
// it feeds, the trace's average and the fixed picture around them. Draws only; keeps no criterion.
#pragma once

#include <cstdint>

#include "translation.h"
#include "win32.h"

const int traceSampleCount = 1001;
// Each column of the CCDF graticule, one division of the criterion, is 3 dB of peak-to-average ratio.
const int decibelsPerColumn = 3;

// The text group of the CCDF graticule: its heading, its scales and the criterion's first readout.
const char* const ccdfGraphGroup = trNoop("CCDF, percent of time against peak-to-average ratio in dB");

// The horizontal step between trace samples is clientWidth times this factor (bit pattern
// 0x3F43A92A30553262, one unit in the last place above the double nearest to 0.0006): it decides on which
// pixel exact multiples land, for example sample 125 on X0 + 48 at a client width of 640.
const double traceStepFactor = 0.0006000000000000001;

// The signed height of each sample of the trace on the screen, in pixels above the mid line (positive
// up), and 0.001 times their sum. Rewritten by every drawPowerDisplay.
extern double powerSamples[traceSampleCount];
extern double averagePower;

// Generator state: 1 at start and never reseeded, so every run shows the same sequence of traces.
extern std::uint32_t randomState;
// One draw of the generator: advances randomState and yields a value from 0 to 32767.
int drawRandom();

// The x coordinate on which trace sample `sample` lands.
int traceSampleX(int clientWidth, int sample);

// Draws both graticules with their captions and legend, then a new trace from 1001 draws of the generator
// and its average line, in copy mode. Leaves smallFont selected, TA_RIGHT | TA_TOP and magentaPen.
void drawPowerDisplay(HDC hdc, int clientWidth, int clientHeight, HPEN greenPen, HPEN redPen, HPEN magentaPen,
                      HFONT headingFont, HFONT smallFont, int charWidth, int lineHeight);
