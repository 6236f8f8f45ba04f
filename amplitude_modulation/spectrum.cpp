// The spectrum display: what a spectrum analyzer shows for the AM signal, on a linear and a 10 dB/div
// scale, with the heading and the two readouts. It depends only on sidebandAmplitude and the window size
// and does not move during the sweep; erasing it draws its lines in white.
#include "spectrum.h"

#include <cmath>
#include <cstdio>

#include "controller.h"
#include "pixel_conversion.h"
#include "shell.h"

static const COLORREF graticuleColour = 0x00FF00;  // green

// A spectral line from its baseline upward.
static void drawSpectralLine(HDC hdc, int x, int baseline, int height) {
    MoveToEx(hdc, x, baseline, NULL);
    LineTo(hdc, x, baseline - height);
}

// A readout with a real in it, written in place: its trailing spaces cover a longer previous value.
static void drawReadout(HDC hdc, int x, int y, const char* format, double value) {
    char buffer[256];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    useDecimalSeparator(buffer);
    if (length > 0) {
        TextOutA(hdc, x, y, buffer, length < (int)sizeof buffer ? length : (int)sizeof buffer - 1);
    }
}

double percentModulation(double v) {
    return 200 * v;
}

double sidebandLevelBelowCarrier(double v) {
    return 6 - 20 * std::log10(2 * v);
}

void drawAmSpectrum(HDC hdc, int width, int height, int draw) {
    const double v = sidebandAmplitude;
    const int textStep = height / 40;
    const int left = (3 * width) / 4;
    const int divisionWidth = width / 80;
    const int divisionHeight = height / 60;
    const int graticuleHeight = 10 * divisionHeight;
    const int linearBaseline = height / 2 + 40;
    const int logBaseline = (7 * height) / 8;
    const int lowerX = left + truncToInt(3.5 * divisionWidth);
    const int carrierX = left + 5 * divisionWidth;
    const int upperX = left + truncToInt(6.5 * divisionWidth);

    HPEN graticulePen = NULL;
    if (draw != 0) {
        graticulePen = CreatePen(PS_SOLID, 0, graticuleColour);
        SelectObject(hdc, graticulePen);
    } else {
        SelectObject(hdc, GetStockObject(WHITE_PEN));
    }

    for (int k = 0; k <= 10; ++k) {
        MoveToEx(hdc, left, logBaseline - k * divisionHeight, NULL);
        LineTo(hdc, left + 10 * divisionWidth, logBaseline - k * divisionHeight);
        MoveToEx(hdc, left + k * divisionWidth, logBaseline, NULL);
        LineTo(hdc, left + k * divisionWidth, logBaseline - graticuleHeight);
        MoveToEx(hdc, left, linearBaseline - k * divisionHeight, NULL);
        LineTo(hdc, left + 10 * divisionWidth, linearBaseline - k * divisionHeight);
        MoveToEx(hdc, left + k * divisionWidth, linearBaseline, NULL);
        LineTo(hdc, left + k * divisionWidth, linearBaseline - graticuleHeight);
    }

    // In the erasing mode the white pen stays selected for the lines too.
    if (draw != 0) {
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        DeleteObject(graticulePen);
    }

    // The carrier sits 0.9 division below the top line; the sidebands (6 - 20 log10(2v)) / 10
    // divisions below the carrier, 6 dB standing for the exact 6.02 as in the readout.
    const int logCarrier = truncToInt(9.1 * divisionHeight);
    const int logSideband = truncToInt((8.5 + 2 * std::log10(2 * v)) * divisionHeight);
    drawSpectralLine(hdc, lowerX, logBaseline, logSideband);
    drawSpectralLine(hdc, carrierX, logBaseline, logCarrier);
    drawSpectralLine(hdc, upperX, logBaseline, logSideband);
    const int linearSideband = truncToInt(v * graticuleHeight);
    drawSpectralLine(hdc, lowerX, linearBaseline, linearSideband);
    drawSpectralLine(hdc, carrierX, linearBaseline, graticuleHeight);
    drawSpectralLine(hdc, upperX, linearBaseline, linearSideband);

    SelectObject(hdc, smallFont);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    beginTextGroup(hdc, tr("Spectrum analyzer, 10 dB per division"));
    drawTextLine(hdc, carrierX, logBaseline + 5, tr("Spectrum Analyzer"));
    drawTextLine(hdc, carrierX, logBaseline + textStep + 5, tr("(10 dB/div)"));
    beginTextGroup(hdc, tr("Spectrum analyzer, linear"));
    drawTextLine(hdc, carrierX, linearBaseline + 5, tr("Spectrum Analyzer"));
    drawTextLine(hdc, carrierX, linearBaseline + textStep + 5, tr("(Linear)"));
    endTextGroup(hdc);

    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    drawTextLine(hdc, left, 3 * textStep, tr("AMPLITUDE MODULATION"));
    // Translators: at most 240 bytes; the trailing spaces cover a longer previous value.
    drawReadout(hdc, left, 4 * textStep, tr("Percent AM = %.1f  "), percentModulation(v));
    // The value's label stands on the line above it: the two are read as one.
    beginTextGroup(hdc, tr("Sideband level"));
    drawTextLine(hdc, left, 5 * textStep, tr("Sidebands are"));
    // Translators: at most 240 bytes; the trailing spaces cover a longer previous value.
    drawReadout(hdc, left + 15, 6 * textStep, tr("%.1f dB down  "), sidebandLevelBelowCarrier(v));
    endTextGroup(hdc);
}
