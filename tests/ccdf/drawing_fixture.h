// A fixture for drawing the program's displays straight onto a surface, outside a running program: the
// headless backend (the fonts ask it for the screen width), the program's pens and fonts.
#pragma once

#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "ccdf_test_support.h"
#include "criterion_marker.h"
#include "power_display.h"
#include "shell.h"

namespace ccdf_test {

class CcdfDrawing : public testing::Test {
  protected:
    static constexpr PenName pens[] = {BLACK, RED, BLUE, GREEN, MAGENTA, THICK_RED};

    void SetUp() override {
        modlab::headless::installHeadlessBackend();
        createPens(pens, 6);
        createFonts({50, 40, 35}, {30, 22, 17}, {17, 15, 12});
        small = metricsOf(smallFont);
    }
    void TearDown() override {
        deleteFonts();
        deletePens(pens, 6);
    }

    // What a paint draws after the screen text: black text, smallFont's metrics.
    void drawDisplay(HDC hdc, int width, int height) {
        SetTextColor(hdc, 0x000000);
        drawPowerDisplay(hdc, width, height, greenPen, redPen, magentaPen, headingFont, smallFont,
                         small.charWidth, small.lineHeight);
    }
    void drawMarker(HDC hdc, int width, int height, double criterion) {
        drawCriterionMarker(hdc, width, height, redPen, thickRedPen, criterion, small.charWidth);
    }

    Metrics small{};
};

}  // namespace ccdf_test
