// The controller: keeps the peak criterion and the dots plotted on the trace on the screen, paints the
// screen text, the graticules with a fresh trace and the marker, and moves the marker with the arrow keys. It
// draws straight onto the window; there is no back buffer, so the criterion line is moved by drawing it
// twice.
#include "controller.h"

#include <cmath>

#include "criterion_marker.h"
#include "power_display.h"
#include "shell.h"

double peakCriterion = 1.0;
PlottedPoint plottedPoints[mostPlottedPoints];
int plottedPointCount = 0;

// Which tenth of a division a criterion is: the dots of the same tenth fall on the same place.
static long tenthOf(double criterion) {
    return std::lround(criterion * 10);
}

const PlottedPoint* plottedPointAt(double criterion) {
    for (int i = 0; i < plottedPointCount; ++i) {
        if (tenthOf(plottedPoints[i].criterion) == tenthOf(criterion)) {
            return &plottedPoints[i];
        }
    }
    return nullptr;
}

// Keeps the dot just drawn, in criterion order, in place of one of the same tenth.
static void keepPlottedPoint(double criterion, int count) {
    int at = 0;
    while (at < plottedPointCount && tenthOf(plottedPoints[at].criterion) < tenthOf(criterion)) {
        ++at;
    }
    if (at == plottedPointCount || tenthOf(plottedPoints[at].criterion) != tenthOf(criterion)) {
        for (int i = plottedPointCount; i > at; --i) {
            plottedPoints[i] = plottedPoints[i - 1];
        }
        ++plottedPointCount;
    }
    plottedPoints[at] = {criterion, count};
}

static void drawScreenText(HDC hdc) {
    measureFont(hdc, titleFont);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    drawTextLine(hdc, clientWidth / 2, 5, tr("CCDF"));
    // Selected without measuring: the subtitle's top lies one title line down.
    SelectObject(hdc, headingFont);
    drawTextLine(hdc, clientWidth / 2, lineHeight, tr("Complementary Cumulative Distribution Function"));

    measureFont(hdc, smallFont);
    SetTextColor(hdc, legendColour);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const int legendX = clientWidth / 8;
    drawTextLine(hdc, legendX, clientHeight - 5 * lineHeight,
                 tr("Press up arrow to increase peak-average test level"));
    drawTextLine(hdc, legendX, clientHeight - 4 * lineHeight,
                 tr("Press down arrow to decrease peak-average test level"));
    drawTextLine(hdc, legendX, clientHeight - 3 * lineHeight, tr("Press F1 to reset program"));
    drawTextLine(hdc, legendX, clientHeight - 2 * lineHeight, tr("Press F2 for supporting text"));

    drawMakerNotice(hdc, clientWidth - 2 * charWidth, clientWidth - 10);
}

void paintWindow(HWND window) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    drawScreenText(hdc);
    SetTextColor(hdc, 0x000000);
    drawPowerDisplay(hdc, clientWidth, clientHeight, greenPen, redPen, magentaPen, headingFont, smallFont,
                     charWidth, lineHeight);
    // The erase took the dots of the previous trace.
    plottedPointCount = 0;
    keepPlottedPoint(peakCriterion, drawCriterionMarker(hdc, clientWidth, clientHeight, redPen, thickRedPen,
                                                        peakCriterion, charWidth));
    EndPaint(window, &paint);
}

// Removes the criterion line at the current criterion, applies the step with its clamp, and draws the line
// and a dot at the new one, all on the trace of the last paint.
static void stepCriterion(HWND window, double step) {
    HDC hdc = GetDC(window);
    drawCriterionMarker(hdc, clientWidth, clientHeight, redPen, thickRedPen, peakCriterion, charWidth);
    peakCriterion = peakCriterion + step;
    if (peakCriterion > 4.9) {
        peakCriterion = 4.9;
    }
    if (peakCriterion < 0.5) {
        peakCriterion = 0.5;
    }
    keepPlottedPoint(peakCriterion, drawCriterionMarker(hdc, clientWidth, clientHeight, redPen, thickRedPen,
                                                        peakCriterion, charWidth));
    ReleaseDC(window, hdc);
}

void handleKey(HWND window, WPARAM key) {
    switch (key) {
        case VK_UP:
            stepCriterion(window, 0.1);
            break;
        case VK_DOWN:
            stepCriterion(window, -0.1);
            break;
        case VK_F1:
            // The paint that follows erases the window and draws everything on the next trace.
            peakCriterion = 1.0;
            InvalidateRect(window, NULL, TRUE);
            break;
        case VK_F2:
            showSupportingText(window, supportingText, supportingTextParagraphs, supportingTextEditId);
            break;
    }
}
