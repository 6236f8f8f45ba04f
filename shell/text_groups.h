// Text groups: the texts drawn between beginTextGroup and endTextGroup are read together as one group
// named `name` (a graticule with its axis labels, a label with its value), in their place, wherever a
// reader gets the picture's texts (the browser page, modulation-lab-capture --texts). A group draws
// nothing. Groups do not nest, and a device context starts with none; a text redrawn later (a readout
// after a key) joins its group again by being drawn within a group of the same name. Apart from shell.h
// for drawing code that takes the shell's fonts as parameters.
#pragma once

#include "win32.h"

void beginTextGroup(HDC hdc, const char* name);
// The same for a group read after everything else, as a page's footer (the maker notice).
void beginTextGroupReadLast(HDC hdc, const char* name);
void endTextGroup(HDC hdc);
