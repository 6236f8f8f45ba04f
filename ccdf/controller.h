// The controller of the program: the peak criterion and the dots it has plotted, the paint that draws the
// whole picture, and the four keys. Owns no window; the window procedure routes WM_PAINT and every key here.
#pragma once

#include "win32.h"

// The text the F2 dialog shows, and the edit control of template 101 that shows it (supporting_text.cpp).
extern const char* const supportingText[];  // its paragraphs, marked for translation
extern const int supportingTextParagraphs;
extern const int supportingTextEditId;

// In divisions of the power graticule above the average line; 0.5 to 4.9, 1.0 at start and after F1.
extern double peakCriterion;

// A dot on the CCDF graticule: its criterion and the count of samples at or above it, which it plots.
struct PlottedPoint {
    double criterion;
    int samplesAtOrAbove;
};
// The dots on the screen, one for each criterion visited since the last paint, in the order of the
// criterion. The criteria lie 0.1 apart from 0.5 to 4.9, so there are at most 45; a criterion reached
// again, if only to the last places of the double, is the same dot drawn again.
const int mostPlottedPoints = 45;
extern PlottedPoint plottedPoints[mostPlottedPoints];
extern int plottedPointCount;
// The dot that `criterion` has among the plotted points; null when it has none (before the first paint).
const PlottedPoint* plottedPointAt(double criterion);

// WM_PAINT: the screen text, both graticules with a new trace, and the marker of the current criterion.
void paintWindow(HWND window);
// VK_UP, VK_DOWN, VK_F1 and VK_F2; every other key changes nothing.
void handleKey(HWND window, WPARAM key);
