// The angle-modulation controller: the run state, the keys, the 50 ms steps of the traces, and the paint
// of everything fixed (titles, row labels, key legend, frequency scale) plus the arrow's picture. The
// traces themselves exist only on the screen; a paint never redraws them.
#include "controller.h"

#include "fm_traces.h"
#include "shell.h"

// RUNNING_AT_START is the one difference between the two builds: 1 runs as soon as the window is shown,
// 0 waits for ENTER.
int running = RUNNING_AT_START;
int position = 0;

static const COLORREF black = 0x000000;
static const COLORREF blue = 0xFF0000;

static void drawTitles(HDC hdc) {
    // The title stands on the line where the subtitle starts.
    measureFont(hdc, titleFont);
    SetTextAlign(hdc, TA_BOTTOM | TA_CENTER);
    drawTextLine(hdc, clientWidth / 2, lineHeight, tr("Frequency Modulation"));
    SelectObject(hdc, headingFont);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    drawTextLine(hdc, clientWidth / 2, lineHeight, tr("Modulated Carrier vs Modulating Signal"));
}

// The group of the lower row: its label and its frequency scale.
static const char* const instantaneousFrequencyGroup = trNoop("Instantaneous frequency");

// Two words ending at x: the first stands on the row's axis, the second hangs below it. They are read
// as one group, the row's.
static void drawRowLabel(HDC hdc, int axisY, const char* firstWord, const char* secondWord,
                         const char* group) {
    const int x = clientWidth / 5;
    beginTextGroup(hdc, group);
    SetTextAlign(hdc, TA_BOTTOM | TA_RIGHT);
    drawTextLine(hdc, x, axisY, firstWord);
    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    drawTextLine(hdc, x, axisY, secondWord);
    endTextGroup(hdc);
}

static void drawRowLabels(HDC hdc) {
    SetTextColor(hdc, black);
    drawRowLabel(hdc, clientHeight / 4, tr("Modulating"), tr("Signal"), tr("Modulating signal"));
    drawRowLabel(hdc, clientHeight / 2, tr("Modulated"), tr("Carrier"), tr("Modulated carrier"));
    // Translators: the row label's two lines, in the order the language says them ("Frequency" may
    // come first, and this "Frequency" then second in the form that follows it).
    drawRowLabel(hdc, (3 * clientHeight) / 4, tr("Instantaneous"), trContext("row label", "Frequency"),
                 tr(instantaneousFrequencyGroup));
}

static void drawKeyLegend(HDC hdc) {
    SetTextColor(hdc, legendColour);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    drawTextLine(hdc, charWidth, clientHeight - 3 * lineHeight,
                 tr("Press ENTER to start/pause/resume program"));
    drawTextLine(hdc, charWidth, clientHeight - 2 * lineHeight, tr("Press F3 for supporting text"));
    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    drawTextLine(hdc, clientWidth - 3 * charWidth, clientHeight - 3 * lineHeight,
                 tr("Press F1 to reset the program"));
}

// The lower row's scale: "Fc" over the centre mark (the unmodulated carrier), "+" at the right end
// (higher frequency), "-" at the left end (lower).
static void drawFrequencyScale(HDC hdc, int centreX, int axisY) {
    SetTextAlign(hdc, TA_BOTTOM | TA_CENTER);
    SetTextColor(hdc, blue);
    beginTextGroup(hdc, tr(instantaneousFrequencyGroup));
    drawTextLine(hdc, centreX, axisY - 10, "Fc");
    drawTextLine(hdc, centreX + 100, axisY, "+");
    drawTextLine(hdc, centreX - 100, axisY, "-");
    endTextGroup(hdc);

    SelectObject(hdc, bluePen);
    MoveToEx(hdc, centreX - 100, axisY, NULL);
    LineTo(hdc, centreX + 100, axisY);
    MoveToEx(hdc, centreX, axisY, NULL);
    LineTo(hdc, centreX, axisY - 10);
}

// The arrow a paint leaves for the next tick to remove. Before a run it is the centre arrow, which the
// run's first step (position 0) draws again. Once a run has started, the arrow on the screen before the
// paint may have been erased, and the next tick's first step draws the arrow at the current width,
// `position` and the row stored at the run's start; drawing it there now lets that step remove it, so a
// repaint never leaves a second arrow behind.
static void drawPaintedArrow(HDC hdc, int centreX, int axisY) {
    SetROP2(hdc, R2_NOTXORPEN);
    if (position == 0) {
        drawIndicatorArrow(hdc, centreX, axisY);
    } else {
        drawIndicatorArrow(hdc, indicatorTipX(clientWidth, position), indicatorPoint.y);
    }
}

void paintWindow(HWND window) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    const int scaleCentreX = clientWidth / 2;
    const int indicatorAxisY = (3 * clientHeight) / 4;

    drawTitles(hdc);
    drawRowLabels(hdc);
    measureFont(hdc, smallFont);
    drawMakerNotice(hdc, clientWidth - 2 * charWidth, clientWidth - 2 * charWidth);
    drawKeyLegend(hdc);
    drawFrequencyScale(hdc, scaleCentreX, indicatorAxisY);
    drawPaintedArrow(hdc, scaleCentreX, indicatorAxisY);

    EndPaint(window, &paint);
}

void handleKey(HWND window, WPARAM key) {
    switch (key) {
        case VK_RETURN:
            // Start, pause or resume; the next tick continues from `position`.
            running = running == 0 ? 1 : 0;
            break;
        case VK_F1:
            running = 0;
            position = 0;
            InvalidateRect(window, NULL, TRUE);
            break;
        case VK_F3:
            // Paused before the dialog opens, and still paused after it closes.
            running = 0;
            showSupportingText(window, supportingText, supportingTextParagraphs, supportingTextEditId);
            break;
    }
}

void handleTick(HWND window) {
    if (running != 1) {
        return;
    }
    HDC hdc = GetDC(window);
    // The first step repeats the previous position: its trace segments have no length and its arrow
    // falls on the previous one, removing it. The second step draws the new segments and arrow.
    drawFmStep(hdc, clientWidth, clientHeight, redPen, bluePen, position);
    position += degreesPerTick;
    drawFmStep(hdc, clientWidth, clientHeight, redPen, bluePen, position);
    if (position > lastRunPosition) {
        running = 0;
    }
    ReleaseDC(window, hdc);
}
