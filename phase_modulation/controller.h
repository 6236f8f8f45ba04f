// The program's state and its handlers for paints, keys and timer ticks. The window procedure calls
// them; they draw straight onto the window and never touch the message loop.
#pragma once

#include "win32.h"

// The text the F2 dialog shows, and the edit control of template 101 that shows it (supporting_text.cpp).
extern const char* const supportingText[];  // its paragraphs, marked for translation
extern const int supportingTextParagraphs;
extern const int supportingTextEditId;

extern double modulationIndex;  // the index m, kept within 0 … 3 by the arrow keys
extern int stepCount;           // the animation step of the phasor diagram on the screen
extern int atStart;             // 1 from start or restart until the first ENTER
extern int running;             // 1 while timer ticks advance the animation

// The animation stops by itself once the step count has passed this, after about 4.75 turns of the tone.
const int lastAnimatedStep = 1710;

void paintWindow(HWND window);
// VK_RETURN, VK_UP, VK_DOWN, VK_F1 and VK_F2; every other key changes nothing.
void handleKey(HWND window, WPARAM key);
void handleTick(HWND window);
