// Helpers shared by the program's tests: the layout the program is drawn to (computed here from the
// client size, independently of the program's code), and comparing a region of the screen with what a
// reference drawing puts there.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "gdi/surface.h"
#include "same_picture.h"
#include "win32.h"

namespace ccdf_test {

using modlab::gdi::Surface;

const COLORREF white = 0xFFFFFF;
const COLORREF red = 0x0000FF;
const COLORREF green = 0x00FF00;
const COLORREF magenta = 0xFF00FF;

// The layout for one client size.
struct Layout {
    int width, height;
    int x0, y0, midLine, powerRight, bottom, ccdfLeft, ccdfColumn;
    double columnWidth, divisionHeight;

    Layout(int w, int h)
        : width(w),
          height(h),
          x0(w / 20),
          y0(h / 4),
          midLine(0),
          powerRight(0),
          bottom(0),
          ccdfLeft((3 * w) / 4),
          ccdfColumn((3 * w) / 80),
          columnWidth(w * 0.06),
          divisionHeight(h * 0.05) {
        midLine = y0 + (int)(5 * divisionHeight);
        powerRight = x0 + (int)(10 * columnWidth);
        bottom = y0 + (int)(10 * divisionHeight);
    }

    // The dot for `count` samples of 1000 at or above the criterion: its box, left/top/right/bottom.
    RECT dotBox(double peakCriterion, int count) const {
        double fraction = count * 0.001;
        if (fraction < 0.0018) {
            fraction = 0.0018;
        }
        const int dotY = y0 - (int)(std::log10(fraction) * divisionHeight * 4);
        const int dotX = ccdfLeft + (int)(width * 0.018750000000000003 * peakCriterion * 2);
        return RECT{dotX - 2, (int)(dotY - divisionHeight - 5), dotX + 3, (int)(dotY - divisionHeight)};
    }
    // The pixels that dot may change: its box and, since the two-pixel pen is centred on the outline,
    // one more column on the left and one more row on top.
    RECT dotArea(double peakCriterion, int count) const {
        const RECT box = dotBox(peakCriterion, count);
        return RECT{box.left - 1, box.top - 1, box.right, box.bottom};
    }
    // Where the readout is anchored (TA_RIGHT | TA_TOP) for that count.
    POINT readoutAnchor(int count, int charWidth) const {
        const RECT dot = dotBox(1.0, count);
        return POINT{ccdfLeft - 4 * charWidth, dot.top};
    }
};

// Draws with `draw` on a white surface of the screen's size (a fresh device context in its default
// state) and checks that the screen shows the same pixels inside the box of everything it drew. On a
// difference both boxes are written as PNGs to look at.
inline testing::AssertionResult showsAsDrawnBy(const Surface& screen, const std::function<void(HDC)>& draw) {
    Surface reference(screen.width(), screen.height());
    HDC hdc = modlab::gdi::createDeviceContext(reference);
    draw(hdc);
    modlab::gdi::deleteDeviceContext(hdc);

    int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            if (reference.pixel(x, y) != white) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return testing::AssertionFailure() << "the reference drawing left nothing on the surface";
    }
    Surface shown(right - left + 1, bottom - top + 1);
    Surface drawn(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            shown.pixel(x - left, y - top) = screen.pixel(x, y);
            drawn.pixel(x - left, y - top) = reference.pixel(x, y);
        }
    }
    if (shown.pixels() == drawn.pixels()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the screen differs from the reference inside the box (" << left << ", " << top << ") - ("
           << right << ", " << bottom << "); " << writeDifferingPictures(shown, drawn, "drawn_box");
}

// Text drawn in `font` (NULL: the context's default font) with the alignment, as the program draws it.
inline std::function<void(HDC)> text(HFONT font, UINT align, COLORREF color, int x, int y,
                                     const char* string) {
    return [=](HDC hdc) {
        if (font != NULL) {
            SelectObject(hdc, font);
        }
        SetTextAlign(hdc, align);
        SetTextColor(hdc, color);
        TextOutA(hdc, x, y, string, (int)std::strlen(string));
    };
}

// Pixels inside the rectangle [left, right) x [top, bottom) that differ from white, or that are `colour`.
inline int countPixels(const Surface& screen, RECT box, const std::function<bool(COLORREF)>& counted) {
    int found = 0;
    for (int y = std::max(0, (int)box.top); y < std::min(screen.height(), (int)box.bottom); ++y) {
        for (int x = std::max(0, (int)box.left); x < std::min(screen.width(), (int)box.right); ++x) {
            found += counted(screen.pixel(x, y));
        }
    }
    return found;
}
inline int inkIn(const Surface& screen, RECT box) {
    return countPixels(screen, box, [](COLORREF pixel) { return pixel != white; });
}
inline int colourIn(const Surface& screen, RECT box, COLORREF colour) {
    return countPixels(screen, box, [colour](COLORREF pixel) { return pixel == colour; });
}

// The metrics of a font as measureFont leaves them: tmHeight + tmExternalLeading, tmAveCharWidth.
struct Metrics {
    int lineHeight, charWidth;
};
inline Metrics metricsOf(HFONT font) {
    Surface scratch(1, 1);
    HDC hdc = modlab::gdi::createDeviceContext(scratch);
    SelectObject(hdc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(hdc, &metrics);
    modlab::gdi::deleteDeviceContext(hdc);
    return Metrics{metrics.tmHeight + metrics.tmExternalLeading, metrics.tmAveCharWidth};
}

}  // namespace ccdf_test
