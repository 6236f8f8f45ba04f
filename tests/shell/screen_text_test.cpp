// The screen-text helpers: formatted lines (so "%%" shows one percent sign and only the formatted
// length is drawn), the maker notice with its own colour and alignment whatever the context held, and
// the text groups as the platform reads them, the maker notice's read after the picture's own texts.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "gdi/gdi.h"
#include "shell.h"

namespace {

class ScreenText : public testing::Test {
  protected:
    void SetUp() override {
        modlab::headless::installHeadlessBackend();
        createFonts({50, 40, 30}, {30, 22, 17}, {17, 15, 11});
    }
    void TearDown() override { deleteFonts(); }
};

TEST_F(ScreenText, LinesAreFormattedBeforeTheyAreDrawn) {
    modlab::gdi::Surface formatted(300, 40), reference(300, 40);
    HDC dc = modlab::gdi::createDeviceContext(formatted);
    measureFont(dc, smallFont);
    drawTextLine(dc, 10, 5, "    to set %%AM");
    modlab::gdi::deleteDeviceContext(dc);

    dc = modlab::gdi::createDeviceContext(reference);
    measureFont(dc, smallFont);
    TextOutA(dc, 10, 5, "    to set %AM", 14);
    modlab::gdi::deleteDeviceContext(dc);

    EXPECT_EQ(formatted.pixels(), reference.pixels());
}

TEST_F(ScreenText, MakerNoticeIsBlackAndRightAlignedOnTwoLines) {
    modlab::gdi::Surface notice(400, 60), reference(400, 60);

    HDC dc = modlab::gdi::createDeviceContext(notice);
    measureFont(dc, smallFont);
    // Whatever the paint left before, the notice sets its own colour and alignment.
    SetTextColor(dc, 0x0000FF);
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    drawMakerNotice(dc, 380, 300);
    modlab::gdi::deleteDeviceContext(dc);

    dc = modlab::gdi::createDeviceContext(reference);
    measureFont(dc, smallFont);
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    const char* firstLine = "\xC2\xA9 2026 Modulation Lab";  // the copyright sign in UTF-8
    TextOutA(dc, 380, 0, firstLine, (int)std::strlen(firstLine));
    TextOutA(dc, 300, lineHeight, "and contributors", 16);
    modlab::gdi::deleteDeviceContext(dc);

    EXPECT_EQ(notice.pixels(), reference.pixels());
    // Something was drawn, and nothing at or right of the first line's end.
    int ink = 0;
    for (int y = 0; y < notice.height(); ++y) {
        for (int x = 0; x < notice.width(); ++x) {
            if (notice.pixel(x, y) != 0xFFFFFF) {
                ++ink;
                EXPECT_LT(x, 380);
            }
        }
    }
    EXPECT_GT(ink, 0);
}

TEST_F(ScreenText, TextGroupsReachThePlatformAndTheMakerNoticeIsReadLast) {
    modlab::gdi::Surface surface(600, 200);
    HDC dc = modlab::gdi::createDeviceContext(surface);
    measureFont(dc, smallFont);
    drawMakerNotice(dc, 580, 580);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    drawTextLine(dc, 10, 5, "Title");
    beginTextGroup(dc, "Spectrum, 10 dB per division");
    drawTextLine(dc, 10, 100, "Spectrum Analyzer");
    endTextGroup(dc);
    drawTextLine(dc, 10, 150, "legend");
    modlab::gdi::deleteDeviceContext(dc);

    std::vector<std::pair<std::string, std::string>> read;
    for (const modlab::gdi::VisibleText& text : surface.texts().texts()) {
        read.emplace_back(text.text, text.group.name);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Title", ""},
        {"Spectrum Analyzer", "Spectrum, 10 dB per division"},
        {"legend", ""},
        {"\xC2\xA9 2026 Modulation Lab", "Maker notice"},
        {"and contributors", "Maker notice"}};
    EXPECT_EQ(read, expected);
}

}  // namespace
