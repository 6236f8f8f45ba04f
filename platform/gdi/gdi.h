// The drawing layer's own interface to the rest of the platform (the window layer, backends, tests).
// The programs use only the Win32 functions of win32.h.
#pragma once

#include <cstddef>

#include "gdi/surface.h"
#include "win32.h"

namespace modlab::gdi {

// A device context drawing on `target`, in the default state: black one-pixel pen, white brush,
// system font, R2_COPYPEN, TA_LEFT | TA_TOP, black text on opaque white, current position (0, 0).
// The surface must outlive the context; it may be resized in between, drawing reads its size each time.
HDC createDeviceContext(Surface& target);
// Ends a context made by createDeviceContext; false for an unknown or already deleted handle.
bool deleteDeviceContext(HDC hdc);

// The colour of a brush, for erasing with a window class's background; white for an unknown handle.
Color brushColor(HBRUSH brush);

// Pens, brushes and fonts created and not yet deleted (stock objects are not counted).
std::size_t liveObjectCount();
// Device contexts created and not yet deleted.
std::size_t liveDeviceContextCount();

}  // namespace modlab::gdi
