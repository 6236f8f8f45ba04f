// The controller: Ready (set the index with the arrow keys), Running (one phasor step per tick) and
// Paused, with F1 to restart and F2 for the supporting text. Moving figures are drawn in not-xor mode
// and erased by drawing them again with the same arguments; nothing is kept but the four variables.
#include "controller.h"

#include "phasors.h"
#include "shell.h"
#include "spectrum.h"

double modulationIndex = 0.2;
int stepCount = 0;
int atStart = 1;
int running = 0;

static void drawDiagram(HDC hdc) {
    drawPhasors(hdc, clientWidth, clientHeight, bluePen, redPen, blackPen, modulationIndex, stepCount);
}

// Erases the spectrum of the current index, applies the change within 0 … 3, draws the new spectrum.
static void changeIndex(HWND window, double change) {
    HDC hdc = GetDC(window);
    drawSpectrum(hdc, clientWidth, clientHeight, bluePen, olivePen, modulationIndex);
    modulationIndex = modulationIndex + change;
    if (modulationIndex > 3.0) {
        modulationIndex = 3.0;
    }
    if (modulationIndex < 0.0) {
        modulationIndex = 0.0;
    }
    drawSpectrum(hdc, clientWidth, clientHeight, bluePen, olivePen, modulationIndex);
    ReleaseDC(window, hdc);
}

void paintWindow(HWND window) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);

    drawSpectrumGraticule(hdc, clientWidth, clientHeight, greenPen);

    measureFont(hdc, titleFont);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    drawTextLine(hdc, clientWidth / 2, 0, tr("Phase Modulation"));

    measureFont(hdc, smallFont);
    SetTextColor(hdc, legendColour);
    const int legendX = clientWidth / 3;
    drawTextLine(hdc, legendX, clientHeight - 5 * lineHeight,
                 tr("Press up/down arrows to set modulation index"));
    drawTextLine(hdc, legendX, clientHeight - 4 * lineHeight,
                 tr("Press ENTER to start/pause/resume program"));
    drawTextLine(hdc, legendX, clientHeight - 3 * lineHeight, tr("Press F1 to restart program"));
    drawTextLine(hdc, legendX, clientHeight - 2 * lineHeight, tr("Press F2 for supporting text"));

    drawMakerNotice(hdc, clientWidth - 2 * charWidth, clientWidth - 2 * charWidth);

    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    drawSpectrum(hdc, clientWidth, clientHeight, bluePen, olivePen, modulationIndex);

    // The erase above removed the diagram. Drawing it at the current step puts it back exactly where the
    // next tick's first drawing expects it, so that drawing removes it and one figure stays on screen.
    if (atStart == 0) {
        drawDiagram(hdc);
    }

    EndPaint(window, &paint);
}

void handleKey(HWND window, WPARAM key) {
    switch (key) {
        case VK_RETURN:
            if (atStart == 1) {
                HDC hdc = GetDC(window);
                drawDiagram(hdc);
                ReleaseDC(window, hdc);
            }
            running = running == 0 ? 1 : 0;
            atStart = 0;
            break;
        case VK_UP:
            if (atStart == 1) {
                changeIndex(window, 0.05);
            }
            break;
        case VK_DOWN:
            if (atStart == 1) {
                changeIndex(window, -0.05);
            }
            break;
        case VK_F1:
            stepCount = 0;
            atStart = 1;
            modulationIndex = 0.2;
            running = 0;
            InvalidateRect(window, NULL, TRUE);
            break;
        case VK_F2:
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
    drawDiagram(hdc);  // removes the figure on the screen
    stepCount = stepCount + 1;
    drawDiagram(hdc);
    ReleaseDC(window, hdc);
    if (stepCount > lastAnimatedStep) {
        running = 0;
    }
}
