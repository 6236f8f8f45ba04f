// The program's state and its handlers for paints, keys and timer ticks. The window procedure calls
// them; they draw straight onto the window and never touch the message loop.
#pragma once

#include "win32.h"

// The text the F3 dialog shows, and the edit control of template 101 that shows it (supporting_text.cpp).
extern const char* const supportingText[];  // its paragraphs, marked for translation
extern const int supportingTextParagraphs;
extern const int supportingTextEditId;

extern int running;   // 1 while timer ticks advance the traces
extern int position;  // the modulating signal's phase in degrees reached by the traces

// A run covers two periods of the modulating signal; it ends once the position passes this.
const int lastRunPosition = 719;
// Degrees advanced by one timer tick.
const int degreesPerTick = 3;

// WM_PAINT: titles, row labels, screen text, the frequency scale and the arrow; never a trace.
void paintWindow(HWND window);
// VK_RETURN, VK_F1 and VK_F3; every other key changes nothing.
void handleKey(HWND window, WPARAM key);
// WM_TIMER: one step of the run while running.
void handleTick(HWND window);
