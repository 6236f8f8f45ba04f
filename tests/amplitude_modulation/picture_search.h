// Pixel searches and colours shared by the tests of both builds; the program is run with program_run.h
// and pictures are compared with same_picture.h.
#pragma once

#include "gdi/surface.h"
#include "program_run.h"
#include "same_picture.h"

namespace amtest {

using modlab::gdi::Color;
using modlab::gdi::Surface;

const Color red = 0x0000FF;
const Color blue = 0xFF0000;
const Color black = 0x000000;
const Color white = 0xFFFFFF;

// The largest and smallest x with exactly `color` in columns [left, right) and rows [top, bottom), or -1.
int rightmostColumnOf(const Surface& picture, Color color, int left, int right, int top, int bottom);
int leftmostColumnOf(const Surface& picture, Color color, int left, int right, int top, int bottom);

}  // namespace amtest
