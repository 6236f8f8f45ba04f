// Text helpers shared by every paint: measuring a font into lineHeight and charWidth, writing one
// formatted line, and the maker notice. Positions and fonts are the caller's; nothing here measures
// on its own.
#include "shell.h"

int lineHeight, charWidth;

void measureFont(HDC hdc, HFONT font) {
    SelectObject(hdc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(hdc, &metrics);
    lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    charWidth = metrics.tmAveCharWidth;
}

void drawTextLine(HDC hdc, int x, int y, const char* format) {
    // wsprintfA writes at most 1024 characters and the terminating NUL.
    char buffer[1025];
    const int length = wsprintfA(buffer, format);
    TextOutA(hdc, x, y, buffer, length);
}

void drawMakerNotice(HDC hdc, int firstLineRight, int secondLineRight) {
    SetTextColor(hdc, 0x000000);
    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    // Read after the picture's own texts, as a page's footer: on the screen it sits beside or above the
    // title, which a reader should hear first.
    beginTextGroupReadLast(hdc, tr("Maker notice"));
    drawTextLine(hdc, firstLineRight, 0, "\xC2\xA9 2026 Modulation Lab");
    // Translators: the second line of the maker notice, under "© 2026 Modulation Lab".
    drawTextLine(hdc, secondLineRight, lineHeight, tr("and contributors"));
    endTextGroup(hdc);
}
