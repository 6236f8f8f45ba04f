// The peak-criterion marker: the thick red criterion line on the power graticule (drawn so that a second
// identical drawing removes it), the red dot that plots the percentage of time on the CCDF graticule, and
// the readout at the initial criterion. Reads the trace of the last paint; changes no program state.
#pragma once

#include "win32.h"

// Half a CCDF column is clientWidth times this factor (bit pattern 0x3F93333333333334, one unit in the
// last place above the double nearest to 0.01875).
const double halfColumnFactor = 0.018750000000000003;

// The criterion level in pixels above the mid line: peakCriterion divisions above the average line.
double criterionLevel(int clientHeight, double peakCriterion);
// How many samples of the trace on the screen lie at or above `level`.
int countSamplesAtOrAbove(double level);
// The fraction of time the dot plots for `count` samples at or above the criterion: per thousand samples,
// although there are 1001, and never below 0.0018 (0.18 %, the CCDF graticule's bottom line).
double plottedFraction(int count);

// Draws the criterion line in R2_NOTXORPEN, the dot in copy mode and, when peakCriterion is exactly 1.0,
// the readout in the font selected in hdc. Leaves R2_COPYPEN and redPen selected. Returns the count of
// samples at or above the criterion, whose fraction the dot plots.
int drawCriterionMarker(HDC hdc, int clientWidth, int clientHeight, HPEN redPen, HPEN thickRedPen,
                        double peakCriterion, int charWidth);
