// A surface's display list as a PDF page, drawn through cairo's PDF surface: one pixel to one point, text
// as text in the faces the picture was drawn with, embedded, so that it can be selected and searched.
// The creation date is fixed, so the same list gives the same bytes.
#pragma once

#include <string>

#include "gdi/display_list.h"

namespace modlab::capture {

// The document of the picture enlarged `scale` times; empty when cairo could not make it.
std::string pdfFigure(const gdi::DisplayList& drawing, int scale);

}  // namespace modlab::capture
