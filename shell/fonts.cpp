// The three fonts of a program and their sizing by screen width. Every font is "Arial Bold" with all
// other fields of the description 0; only the height differs. Nothing here draws text.
#include <cstring>

#include "shell.h"

HFONT titleFont, headingFont, smallFont;

int fontHeightForScreen(const FontHeights& heights, int screenWidth) {
    if (screenWidth > 1000) {
        return heights.wide;
    }
    if (screenWidth > 700) {
        return heights.middle;
    }
    return heights.narrow;
}

void createFonts(const FontHeights& title, const FontHeights& heading, const FontHeights& small) {
    // Read once: a later change of display resolution does not resize the fonts.
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);

    LOGFONTA description;
    std::memset(&description, 0, sizeof description);
    std::strcpy(description.lfFaceName, "Arial Bold");

    description.lfHeight = fontHeightForScreen(title, screenWidth);
    titleFont = CreateFontIndirectA(&description);
    description.lfHeight = fontHeightForScreen(heading, screenWidth);
    headingFont = CreateFontIndirectA(&description);
    description.lfHeight = fontHeightForScreen(small, screenWidth);
    smallFont = CreateFontIndirectA(&description);
}

void deleteFonts() {
    DeleteObject(titleFont);
    DeleteObject(headingFont);
    DeleteObject(smallFont);
    titleFont = headingFont = smallFont = NULL;
}
