// A device context: the drawing state of one GetDC/BeginPaint (or test) context on a surface. It keeps
// what it needs of the selected objects by value (pen, brush) or shared ownership (font), so deleting a
// selected object never leaves it dangling. It does not draw; the drawing calls do.
#pragma once

#include <memory>

#include "gdi/gdi_objects.h"
#include "gdi/surface.h"
#include "win32.h"

namespace modlab::gdi {

struct DeviceContext {
    Surface* target = nullptr;

    HPEN pen = nullptr;  // the selected handle, returned by the next SelectObject of a pen
    PenObject penValues;
    HBRUSH brush = nullptr;
    BrushObject brushValues;
    HFONT font = nullptr;
    std::shared_ptr<const Font> fontValue;  // null: the system font

    int rasterMode = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    Color textColor = 0x000000;
    Color backgroundColor = 0xFFFFFF;  // text cells are always filled (opaque background)
    POINT position{0, 0};
    TextGroup textGroup;  // the group the texts drawn now belong to (GdiComment)
};

// The live context behind a handle; nullptr for NULL, a deleted context or anything else.
DeviceContext* findDeviceContext(HDC hdc);

}  // namespace modlab::gdi
