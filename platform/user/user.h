// The window layer's own interface to backends and tests. The programs use only win32.h.
#pragma once

#include <cstddef>

#include "gdi/surface.h"
#include "win32.h"

namespace modlab::user {

// The client-area pixels of a window; nullptr for a handle that is not a live window.
gdi::Surface* windowSurface(HWND hwnd);
// The first top-level (non-dialog) window still alive, or NULL.
HWND mainWindow();
// The dialog that is open, or NULL.
HWND activeDialog();
// Windows alive (top-level windows, dialogs and controls).
std::size_t liveWindowCount();

}  // namespace modlab::user
