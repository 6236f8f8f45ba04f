// Sizing and metrics arithmetic, done in double and rounded half away from zero once per value.
#include "gdi/text/font_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace modlab::gdi::text {

namespace {

int roundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

// winAscent + winDescent, the design cell; guarded so that a broken table cannot divide by zero.
int designCell(const DesignMetrics& design) {
    return std::max(1, design.winAscent + design.winDescent);
}

}  // namespace

FontSize chooseSize(const DesignMetrics& design, long lfHeight) {
    const double unitsPerEm = std::max(1, design.unitsPerEm);
    const double cell = designCell(design);
    FontSize size;
    if (lfHeight < 0) {
        // 64-bit before negating: -LONG_MIN does not fit.
        const std::int64_t maxEm = static_cast<std::int64_t>(maxCellHeight * unitsPerEm / cell) + 1;
        const int em = static_cast<int>(std::min<std::int64_t>(-static_cast<std::int64_t>(lfHeight), maxEm));
        size.cellHeight = std::clamp(roundToInt(em * cell / unitsPerEm), 1, maxCellHeight);
        size.pixelsPerEm = em;
    } else {
        size.cellHeight =
            lfHeight == 0 ? defaultCellHeight : static_cast<int>(std::min<long>(lfHeight, maxCellHeight));
        size.pixelsPerEm = roundToInt(size.cellHeight * unitsPerEm / cell);
    }
    size.pixelsPerEm = std::max(1, size.pixelsPerEm);
    return size;
}

FontMetrics computeMetrics(const DesignMetrics& design, FontSize size, int weight) {
    const double cellScale = static_cast<double>(size.cellHeight) / designCell(design);
    const double emScale = static_cast<double>(size.pixelsPerEm) / std::max(1, design.unitsPerEm);

    FontMetrics metrics;
    metrics.height = size.cellHeight;
    metrics.ascent = std::clamp(roundToInt(design.winAscent * cellScale), 0, size.cellHeight);
    metrics.descent = metrics.height - metrics.ascent;
    metrics.internalLeading = std::max(0, metrics.height - size.pixelsPerEm);
    // The line gap the hhea table asks for beyond what the win cell already holds.
    const int hheaExtent = design.hheaAscender - design.hheaDescender;
    const int extraGap = design.hheaLineGap - (designCell(design) - hheaExtent);
    metrics.externalLeading = std::max(0, roundToInt(std::max(0, extraGap) * cellScale));
    metrics.aveCharWidth = std::max(1, roundToInt(design.averageCharWidth * emScale));
    metrics.maxCharWidth = std::max(metrics.aveCharWidth, roundToInt(design.boundingBoxWidth * emScale));
    metrics.weight = weight;
    return metrics;
}

}  // namespace modlab::gdi::text
