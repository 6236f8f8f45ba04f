// The values behind GDI handles: pens, brushes and fonts as the handle table stores them. Plain data; the
// Win32 calls that create, select and delete them live in gdi_objects.cpp.
#pragma once

#include <memory>

#include "gdi/font.h"
#include "gdi/surface.h"

namespace modlab::gdi {

// A solid pen. Width 0 and 1 draw one-pixel lines; wider pens draw round-ended thick lines.
struct PenObject {
    Color color = 0;
    int width = 0;
};

struct BrushObject {
    Color color = 0xFFFFFF;
    bool hollow = false;  // NULL_BRUSH: figures are not filled
};

// A null `font` stands for the system font, resolved only when text is drawn or measured, so that
// contexts that only draw lines never load a font.
struct FontObject {
    std::shared_ptr<const Font> font;
};

// The font to draw with: the object's own, or the system font for the stock one.
inline std::shared_ptr<const Font> resolveFont(const std::shared_ptr<const Font>& font) {
    return font ? font : Font::systemFont();
}

}  // namespace modlab::gdi
