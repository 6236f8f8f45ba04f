// A surface's visible texts as JSON, the one form in which they leave the platform: the capture tool's
// --texts file and the browser page's text layer read the same text. Strings are the platform's UTF-8,
// with malformed bytes written as U+FFFD.
#pragma once

#include <string>

#include "gdi/visible_texts.h"

namespace modlab {

// {"width": W, "height": H, "texts": [{"text": "...", "x": X, "y": Y, "width": W, "height": H,
//  "color": "#rrggbb", "size": S, "group": "..."}, ...]}, in reading order; one text a line. W x H is
// the surface's size, a text's box the visible part of its cells, its size the font's cell height, all
// in pixels; "group" names the group the text was drawn in, and a text of no group has none.
std::string visibleTextsJson(const gdi::VisibleTexts& texts, int width, int height);

// Appends `text`, UTF-8, as a JSON string: quoted, with the characters JSON must escape.
void appendJsonString(std::string& out, const std::string& text);

}  // namespace modlab
