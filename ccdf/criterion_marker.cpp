// The marker of the current peak criterion: the criterion line (not-xor, so the controller moves it by
// drawing it twice), the dot on the CCDF graticule (copy mode, so it stays) and the percentage readout at
// the initial criterion. Counts on the trace of the last paint and never changes it.
#include "criterion_marker.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "pixel_conversion.h"
#include "power_display.h"
#include "text_groups.h"
#include "translation.h"

double criterionLevel(int clientHeight, double peakCriterion) {
    const double divisionHeight = clientHeight * 0.05;
    return averagePower + divisionHeight * peakCriterion;
}

int countSamplesAtOrAbove(double level) {
    int count = 0;
    for (int i = 0; i < traceSampleCount; ++i) {
        if (powerSamples[i] >= level) {
            ++count;
        }
    }
    return count;
}

double plottedFraction(int count) {
    // The floor also keeps a count of 0 away from the logarithm.
    const double fraction = count * 0.001;
    return fraction < 0.0018 ? 0.0018 : fraction;
}

int drawCriterionMarker(HDC hdc, int clientWidth, int clientHeight, HPEN redPen, HPEN thickRedPen,
                        double peakCriterion, int charWidth) {
    const int x0 = clientWidth / 20;
    const int y0 = clientHeight / 4;
    const double columnWidth = clientWidth * 0.06;
    const double divisionHeight = clientHeight * 0.05;
    const int midLine = y0 + truncToInt(5 * divisionHeight);
    const int ccdfLeft = (3 * clientWidth) / 4;
    const double halfColumn = clientWidth * halfColumnFactor;

    const double level = criterionLevel(clientHeight, peakCriterion);
    const int count = countSamplesAtOrAbove(level);

    SelectObject(hdc, thickRedPen);
    SetROP2(hdc, R2_NOTXORPEN);
    MoveToEx(hdc, x0, midLine - truncToInt(level), NULL);
    LineTo(hdc, x0 + truncToInt(10 * columnWidth), midLine - truncToInt(level));
    SetROP2(hdc, R2_COPYPEN);
    SelectObject(hdc, redPen);

    const double fraction = plottedFraction(count);
    // Four divisions per decade, raised by one division so that the dot's lower edge sits on line 3 for
    // 10 %, on line 7 for 1 % and on the bottom line for the floor.
    const int dotY = y0 - truncToInt(std::log10(fraction) * divisionHeight * 4);
    const int dotX = ccdfLeft + truncToInt(halfColumn * peakCriterion * 2);
    Ellipse(hdc, dotX - 2, truncToInt(dotY - divisionHeight - 5), dotX + 3,
            truncToInt(dotY - divisionHeight));

    // Only the initial criterion, 1.0 exactly, is given a readout; values reached by key steps after a
    // clamp differ from it in the last places and get none.
    if (peakCriterion == 1.0) {
        char text[32];
        SetTextAlign(hdc, TA_RIGHT | TA_TOP);
        const int length = std::snprintf(text, sizeof text, "%.1f", fraction * 100);
        useDecimalSeparator(text);
        beginTextGroup(hdc, tr(ccdfGraphGroup));
        TextOutA(hdc, ccdfLeft - 4 * charWidth, truncToInt(dotY - divisionHeight - 5), text, length);
        endTextGroup(hdc);
    }
    return count;
}
