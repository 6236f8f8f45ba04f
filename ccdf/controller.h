// The controller of the program: the peak criterion, the paint that draws the whole picture, and the four
// keys. Owns no window; the window procedure routes WM_PAINT and every key here.
#pragma once

#include "win32.h"

// The text the F2 dialog shows, and the edit control of template 101 that shows it (supporting_text.cpp).
extern const char supportingText[];
extern const int supportingTextEditId;

// In divisions of the power graticule above the average line; 0.5 to 4.9, 1.0 at start and after F1.
extern double peakCriterion;

// WM_PAINT: the screen text, both graticules with a new trace, and the marker of the current criterion.
void paintWindow(HWND window);
// VK_UP, VK_DOWN, VK_F1 and VK_F2; every other key changes nothing.
void handleKey(HWND window, WPARAM key);
