// Sizing and Windows-style metrics of a face from its design tables: which pixel size a font description
// asks for, and the text metrics at that size. Pure arithmetic; it never touches FreeType.
#pragma once

#include "gdi/font.h"

namespace modlab::gdi::text {

// The values of a face's OS/2, hhea and head tables that sizing and metrics need, in font units.
struct DesignMetrics {
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int hheaAscender = 0;
    int hheaDescender = 0;  // negative below the baseline, as stored
    int hheaLineGap = 0;
    int averageCharWidth = 0;  // weighted average of a-z and space (Arial's xAvgCharWidth definition)
    int boundingBoxWidth = 0;  // head xMax - xMin
};

struct FontSize {
    int cellHeight = 0;   // ascent + descent in pixels
    int pixelsPerEm = 0;  // the size glyphs are rendered at
};

// Cell heights beyond this are clamped, so that absurd descriptions cannot ask for gigabytes of glyphs.
inline constexpr int maxCellHeight = 512;
// The cell height of a description whose lfHeight is 0.
inline constexpr int defaultCellHeight = 16;

// A positive lfHeight is the cell height, a negative one the em height, 0 the default cell height.
// The result always has cellHeight in [1, maxCellHeight] and pixelsPerEm >= 1.
FontSize chooseSize(const DesignMetrics& design, long lfHeight);

// Metrics at `size`. Vertical values scale (winAscent + winDescent) to the cell so that
// ascent + descent == height exactly; widths scale by the rendering size so they match the glyphs.
FontMetrics computeMetrics(const DesignMetrics& design, FontSize size, int weight);

}  // namespace modlab::gdi::text
