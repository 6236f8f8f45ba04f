// The power-versus-time graticule with a fresh noise-like trace and its average line, the CCDF graticule,
// and the captions and legend of both, drawn in copy mode on every paint. The criterion and its marker
// are drawn elsewhere; this file only leaves them the samples and their average.
#include "power_display.h"

#include <cstddef>

#include "pixel_conversion.h"
#include "text_groups.h"
#include "translation.h"

double powerSamples[traceSampleCount];
double averagePower = 0.0;
std::uint32_t randomState = 1;

int drawRandom() {
    // Unsigned 32-bit arithmetic wraps, which is the modulo 2^32 of the recurrence.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

int traceSampleX(int clientWidth, int sample) {
    const double sampleStep = clientWidth * traceStepFactor;
    return clientWidth / 20 + truncToInt(sample * sampleStep);
}

// A small circle centred on (x, y), outlined with the selected pen and filled with the selected brush.
static void drawDot(HDC hdc, int x, int y) {
    Ellipse(hdc, x - 2, y - 2, x + 3, y + 3);
}

void drawPowerDisplay(HDC hdc, int clientWidth, int clientHeight, HPEN greenPen, HPEN redPen, HPEN magentaPen,
                      HFONT headingFont, HFONT smallFont, int charWidth, int lineHeight) {
    const int x0 = clientWidth / 20;
    const int y0 = clientHeight / 4;
    const double columnWidth = clientWidth * 0.06;
    const double divisionHeight = clientHeight * 0.05;
    const int powerRight = x0 + truncToInt(10 * columnWidth);
    const int bottom = y0 + truncToInt(10 * divisionHeight);
    const int midLine = y0 + truncToInt(5 * divisionHeight);
    const int ccdfLeft = (3 * clientWidth) / 4;
    const int ccdfColumn = (3 * clientWidth) / 80;
    const int ccdfCentre = ccdfLeft + truncToInt(2.5 * ccdfColumn);
    // Room for a translated caption in UTF-8.
    char text[256];

    // Power graticule: ten columns by ten divisions.
    SelectObject(hdc, greenPen);
    for (int i = 0; i <= 10; ++i) {
        MoveToEx(hdc, x0 + truncToInt(i * columnWidth), y0, NULL);
        LineTo(hdc, x0 + truncToInt(i * columnWidth), bottom);
        MoveToEx(hdc, x0, y0 + truncToInt(i * divisionHeight), NULL);
        LineTo(hdc, powerRight, y0 + truncToInt(i * divisionHeight));
    }

    SelectObject(hdc, headingFont);
    SetTextAlign(hdc, TA_BOTTOM | TA_CENTER);
    beginTextGroup(hdc, tr("Power versus time"));
    TextOutA(hdc, x0 + truncToInt(5 * columnWidth), y0 - 5, text,
             wsprintfA(text, /* Translators: at most 255 bytes. */ tr("Power vs Time")));
    endTextGroup(hdc);

    // Captions under the power graticule, each beside its legend symbol.
    const int captionTop = y0 + truncToInt(10.3 * divisionHeight);
    SelectObject(hdc, smallFont);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    TextOutA(hdc, x0, captionTop, text,
             wsprintfA(text, /* Translators: at most 255 bytes. */ tr("Average Power")));
    TextOutA(hdc, x0, y0 + lineHeight + truncToInt(10.3 * divisionHeight), text,
             wsprintfA(text, /* Translators: at most 255 bytes. */ tr("Peak Criterion")));
    TextOutA(hdc, x0, y0 + 2 * lineHeight + truncToInt(10.3 * divisionHeight), text,
             wsprintfA(text, /* Translators: at most 255 bytes. */ tr("%% of Time at or above Criterion")));

    const int symbolY = y0 + truncToInt(10.5 * divisionHeight);
    SelectObject(hdc, magentaPen);
    MoveToEx(hdc, x0 + 16 * charWidth, symbolY, NULL);
    LineTo(hdc, x0 + 20 * charWidth, symbolY);
    SelectObject(hdc, redPen);
    MoveToEx(hdc, x0 + 16 * charWidth, symbolY + lineHeight, NULL);
    LineTo(hdc, x0 + 20 * charWidth, symbolY + lineHeight);
    drawDot(hdc, x0 + 32 * charWidth, symbolY + 2 * lineHeight);
    drawDot(hdc, x0 + 33 * charWidth, symbolY + 2 * lineHeight);
    drawDot(hdc, x0 + 34 * charWidth, symbolY + 2 * lineHeight);

    // CCDF graticule: the 0 dB line (criterion equal to the average) in magenta, five 3 dB columns and
    // ten logarithmic divisions in green.
    SelectObject(hdc, magentaPen);
    MoveToEx(hdc, ccdfLeft, y0, NULL);
    LineTo(hdc, ccdfLeft, bottom);
    SelectObject(hdc, greenPen);
    for (int i = 1; i <= 5; ++i) {
        MoveToEx(hdc, ccdfLeft + i * ccdfColumn, y0, NULL);
        LineTo(hdc, ccdfLeft + i * ccdfColumn, bottom);
    }
    for (int i = 0; i <= 10; ++i) {
        MoveToEx(hdc, ccdfLeft, y0 + truncToInt(i * divisionHeight), NULL);
        LineTo(hdc, ccdfLeft + 5 * ccdfColumn, y0 + truncToInt(i * divisionHeight));
    }

    SelectObject(hdc, headingFont);
    SetTextAlign(hdc, TA_BOTTOM | TA_CENTER);
    beginTextGroup(hdc, tr(ccdfGraphGroup));
    TextOutA(hdc, ccdfCentre, y0 - 5, text,
             wsprintfA(text, /* Translators: at most 255 bytes. */ tr("CCDF")));

    SelectObject(hdc, smallFont);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    for (int k = 0; k <= 5; ++k) {
        TextOutA(hdc, ccdfLeft + k * ccdfColumn, bottom, text, wsprintfA(text, "%d", decibelsPerColumn * k));
    }
    TextOutA(hdc, ccdfCentre, bottom + lineHeight, text,
             wsprintfA(text, /* Translators: at most 255 bytes. */ tr("Peak-to-Average Ratio")));
    TextOutA(hdc, ccdfCentre, bottom + 2 * lineHeight, text, wsprintfA(text, "(dB)"));

    // Horizontal line n stands for 100 * 10^(-(n + 1) / 4) percent; every other line is labelled.
    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    const int labelRight = ccdfLeft - 5;
    TextOutA(hdc, labelRight, y0 + truncToInt(1 * divisionHeight - 10), text, wsprintfA(text, "30"));
    TextOutA(hdc, labelRight, y0 + truncToInt(3 * divisionHeight - 10), text, wsprintfA(text, "10"));
    TextOutA(hdc, labelRight, y0 + truncToInt(5 * divisionHeight - 10), text, wsprintfA(text, "(%%)   3"));
    TextOutA(hdc, labelRight, y0 + truncToInt(7 * divisionHeight - 10), text, wsprintfA(text, "1"));
    const int lowestLength = wsprintfA(text, "0.3");
    useDecimalSeparator(text);
    TextOutA(hdc, labelRight, y0 + truncToInt(9 * divisionHeight - 10), text, lowestLength);
    endTextGroup(hdc);

    // The trace: squared draws with alternating sign, so even samples rise above the mid line and odd
    // ones fall below it, and only rising samples can reach a criterion above the average.
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    MoveToEx(hdc, x0, midLine, NULL);
    double sum = 0.0;
    for (int i = 0; i < traceSampleCount; ++i) {
        const int q = drawRandom() / 100;
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        const double s = q * q * sign * divisionHeight * 4.6e-05;
        powerSamples[i] = s;
        sum += s;
        LineTo(hdc, traceSampleX(clientWidth, i), midLine - truncToInt(s));
    }

    averagePower = sum * 0.001;
    SelectObject(hdc, magentaPen);
    MoveToEx(hdc, x0, midLine - truncToInt(averagePower), NULL);
    LineTo(hdc, traceSampleX(clientWidth, traceSampleCount - 1), midLine - truncToInt(averagePower));
}
