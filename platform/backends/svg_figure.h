// A surface's display list as an SVG document: fills as rectangles, lines as stroked paths with their
// pens' widths, caps and joins, ellipses, and text as <text> in its face's family, weight and size at the
// pixels' exact pen position. The same list always gives the same bytes; nothing here touches a file.
#pragma once

#include <string>
#include <string_view>

#include "gdi/display_list.h"

namespace modlab {

// The document of a width x height picture, in CSS px enlarged `scale` times (its viewBox stays in the
// surface's pixels).
std::string svgFigure(const gdi::DisplayList& drawing, int scale);

// The text as drawn, in UTF-8: bytes that are UTF-8 already stay as they are, any others are read as
// code page 1252 (a byte with no character there becomes U+FFFD).
std::string utf8FromDrawnText(std::string_view text);

}  // namespace modlab
