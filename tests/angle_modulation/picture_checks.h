// Checks on the angle-modulation picture shared by the tests: where the arrows are, and whether any
// trace is on the screen.
#pragma once

#include "gdi/surface.h"

// The arrow's tip x for a position at a client width, computed independently of the program's code.
int expectedTipX(int width, int position);

// Every mark in the rows of an arrow's barbs and shaft (below the tip row), from x = fromX rightwards,
// belongs to one arrow whose tip is at (tipX, tipY), and that arrow is there.
void expectOneArrowAt(const modlab::gdi::Surface& surface, int tipX, int tipY, int fromX);
// No mark at all in the rows of an arrow below tipY, from x = fromX rightwards.
void expectNoArrowBelow(const modlab::gdi::Surface& surface, int tipY, int fromX);

// Pixels of the trace colour (red) in the traces' part of the window: right of the row labels, between
// the subtitle and the indicator row.
int tracePixelCount(const modlab::gdi::Surface& surface);
