// The controller: ready (set the percentage of modulation with the arrow keys), sweeping (the idle loop
// calls sweepStep) and paused, with F1 to start over and F2 for the supporting text. The sideband
// vectors are toggled in not-xor mode and erased by drawing them again with the same state; the traces
// grow one segment per step and exist only as pixels.
#include "controller.h"

#include "shell.h"
#include "spectrum.h"
#include "time_traces.h"
#include "vectors.h"

// The two builds differ only in these two values, given by the build.
const int sweepLimit = SWEEP_LIMIT;
int running = RUNNING_AT_START;

int sweepTime = 0;
int vectorPhase = 0;
int traceDrawing = 0;
double sidebandAmplitude = 0.25;  // 50 % AM
TracePoints previousPoints = {};

static const double amplitudeChange = 0.025;   // 5 percentage points of AM per arrow key
static const double largestAmplitude = 1.0;    // 200 % AM
static const double smallestAmplitude = 0.05;  // 10 % AM

static void drawSpectrumOnWindow(HWND window, int draw) {
    HDC hdc = GetDC(window);
    drawAmSpectrum(hdc, clientWidth, clientHeight, draw);
    ReleaseDC(window, hdc);
}

void paintWindow(HWND window) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);

    drawVectors(window);
    drawAmSpectrum(hdc, clientWidth, clientHeight, 1);

    // The legend is counted from the top, so it stays put when the window grows taller.
    measureFont(hdc, smallFont);
    SetTextColor(hdc, legendColour);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const int legendX = (3 * clientWidth) / 4;
    drawTextLine(hdc, legendX, 8 * lineHeight, tr("Press up/down arrows"));
    drawTextLine(hdc, legendX, 9 * lineHeight, tr("    to set %%AM"));
    drawTextLine(hdc, legendX, 10 * lineHeight, tr("Press ENTER to"));
    drawTextLine(hdc, legendX, 11 * lineHeight, tr("    start/pause/resume"));
    drawTextLine(hdc, legendX, 12 * lineHeight, tr("Press F1 to reset program"));
    drawTextLine(hdc, legendX, 13 * lineHeight, tr("Press F2 for supporting text"));

    drawMakerNotice(hdc, clientWidth - 2 * charWidth, clientWidth - 2 * charWidth);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);

    EndPaint(window, &paint);
}

void handleKey(HWND window, WPARAM key) {
    switch (key) {
        case VK_RETURN:
            if (running == 0) {
                running = 1;
                // The first step after a start or a resume comes a full step interval later.
                resetStepClock();
            } else {
                running = 0;
            }
            break;
        case VK_UP:
            // The percentage can change only before the first step of a sweep. The spectral lines only
            // grow, so the new drawing covers the old one.
            if (sweepTime == 0) {
                drawVectors(window);
                sidebandAmplitude = sidebandAmplitude + amplitudeChange;
                if (sidebandAmplitude > largestAmplitude) {
                    sidebandAmplitude = largestAmplitude;
                }
                drawVectors(window);
                drawSpectrumOnWindow(window, 1);
            }
            break;
        case VK_DOWN:
            // The spectral lines shrink: erase the display in white before drawing it again.
            if (sweepTime == 0) {
                drawSpectrumOnWindow(window, 0);
                drawVectors(window);
                sidebandAmplitude = sidebandAmplitude - amplitudeChange;
                if (sidebandAmplitude < smallestAmplitude) {
                    sidebandAmplitude = smallestAmplitude;
                }
                drawVectors(window);
                drawSpectrumOnWindow(window, 1);
            }
            break;
        case VK_F1:
            running = 0;
            sweepTime = 0;
            vectorPhase = 0;
            InvalidateRect(window, NULL, TRUE);
            break;
        case VK_F2:
            // The sweep stays paused after the dialog closes, until ENTER.
            running = 0;
            showSupportingText(window, supportingText, supportingTextParagraphs, supportingTextEditId);
            break;
    }
}

void sweepStep(HWND window) {
    // Erase the vectors of the previous step and remember where the traces ended.
    sweepTime = sweepTime - timeIncrement;
    traceDrawing = 0;
    drawVectors(window);
    drawTimeTraces(window);

    sweepTime = sweepTime + timeIncrement;
    vectorPhase = vectorPhase + timeIncrement;
    // Past the limit the sweep ends: this step's segments are drawn to the point they start from.
    if (sweepTime > sweepLimit) {
        running = 0;
        sweepTime = sweepTime - timeIncrement;
    }

    traceDrawing = 1;
    drawVectors(window);
    drawTimeTraces(window);
    sweepTime = sweepTime + timeIncrement;
}
