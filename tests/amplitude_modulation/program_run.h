// Helpers for running either build of the program on the headless backend and looking at its window:
// the entry call, a copy of the screen and pixel searches; pictures are compared with same_picture.h.
#pragma once

#include <string>

#include "gdi/surface.h"
#include "same_picture.h"
#include "win32.h"

namespace amtest {

using modlab::gdi::Color;
using modlab::gdi::Surface;

const Color red = 0x0000FF;
const Color blue = 0xFF0000;
const Color black = 0x000000;
const Color white = 0xFFFFFF;

// Calls WinMain as the platform's main() would; returns its exit code.
int runProgram();
// The main window and a copy of its client-area pixels (empty once the window is gone).
HWND window();
Surface screen();

// The largest and smallest x with exactly `color` in columns [left, right) and rows [top, bottom), or -1.
int rightmostColumnOf(const Surface& picture, Color color, int left, int right, int top, int bottom);
int leftmostColumnOf(const Surface& picture, Color color, int left, int right, int top, int bottom);

}  // namespace amtest
