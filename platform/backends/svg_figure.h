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

// The text as drawn (UTF-8, as every string of the programs), each malformed character as U+FFFD, so
// that the figure is always valid UTF-8.
std::string utf8FromDrawnText(std::string_view text);

}  // namespace modlab
