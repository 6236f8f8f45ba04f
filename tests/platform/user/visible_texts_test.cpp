// The visible texts a window keeps, as the window layer and the drawing calls maintain them: the rules
// as one table of drawing sequences (drawn, overdrawn, erased, repainted, clipped, empty and blank
// strings, UTF-8 beyond ASCII), the text groups and the reading order they give as another, the
// boxes against the pixels the texts drew, Chinese and Japanese drawn with TextOutA from the fallback
// face, and the bound on the list's length when thousands of texts are drawn in one paint.
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "recording_window.h"
#include "user/user.h"

namespace modlab::user::testing {
namespace {

using VisibleTextsTest = RecordingWindowTest;

constexpr int clientWidth = 984;  // what the 1000 x 700 test window's frame leaves
constexpr int clientHeight = 661;

void drawText(HWND window, int x, int y, const char* text, UINT align = TA_LEFT | TA_TOP) {
    HDC hdc = GetDC(window);
    SetTextAlign(hdc, align);
    TextOutA(hdc, x, y, text, static_cast<int>(std::strlen(text)));
    ReleaseDC(window, hdc);
}

// A text group comment as a program's drawing writes it: "MLTG", the kind and the name.
void groupComment(HDC hdc, char kind, const std::string& name) {
    const std::string comment = std::string("MLTG") + kind + name;
    GdiComment(hdc, static_cast<UINT>(comment.size()), reinterpret_cast<const BYTE*>(comment.data()));
}

// Draws `text` in the group `group` (kind 'G', or 'L' for one read last) in a context of its own.
void drawGrouped(HWND window, int x, int y, const char* text, const std::string& group, char kind = 'G') {
    HDC hdc = GetDC(window);
    groupComment(hdc, kind, group);
    TextOutA(hdc, x, y, text, static_cast<int>(std::strlen(text)));
    ReleaseDC(window, hdc);
}

void repaint(HWND window, const RECT* area) {
    InvalidateRect(window, area, TRUE);
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
}

std::vector<std::string> strings(HWND window) {
    std::vector<std::string> result;
    for (const gdi::VisibleText& text : windowSurface(window)->texts().texts()) {
        result.push_back(text.text);
    }
    return result;
}

TEST_F(VisibleTextsTest, TextsStayUntilLaterDrawingReplacesThem) {
    struct Case {
        const char* name;
        std::function<void(HWND)> draw;
        std::vector<std::string> expected;  // in reading order
    };
    const RECT aroundFirst{0, 0, 200, 60};
    const std::vector<Case> cases = {
        {"drawn", [](HWND w) { drawText(w, 10, 10, "Alpha"); }, {"Alpha"}},
        {"reading order: top to bottom, then left to right",
         [](HWND w) {
             drawText(w, 300, 100, "right");
             drawText(w, 10, 100, "left");
             drawText(w, 500, 20, "top");
         },
         {"top", "left", "right"}},
        {"a readout rewritten in place",
         [](HWND w) {
             drawText(w, 300, 200, " m = 0.20  ", TA_CENTER | TA_TOP);
             drawText(w, 300, 200, " m = 0.30  ", TA_CENTER | TA_TOP);
         },
         {" m = 0.30  "}},
        {"a shorter readout centred over a longer one",
         [](HWND w) {
             drawText(w, 300, 200, "100.0 per cent", TA_CENTER | TA_TOP);
             drawText(w, 300, 200, "3.5", TA_CENTER | TA_TOP);
         },
         {"3.5"}},
        {"a text that only grazes another leaves it",
         [](HWND w) {
             drawText(w, 100, 10, "Title");
             drawText(w, 100, 20, "subtitle over the title's bottom rows");
         },
         {"Title", "subtitle over the title's bottom rows"}},
        {"the same text drawn again",
         [](HWND w) {
             drawText(w, 10, 10, "same");
             drawText(w, 10, 10, "same");
         },
         {"same"}},
        {"lines drawn over a text leave it",
         [](HWND w) {
             drawText(w, 10, 10, "crossed");
             HDC hdc = GetDC(w);
             MoveToEx(hdc, 0, 15, nullptr);
             LineTo(hdc, 200, 15);
             Ellipse(hdc, 5, 5, 60, 40);
             ReleaseDC(w, hdc);
         },
         {"crossed"}},
        {"a repaint erases the client area",
         [](HWND w) {
             drawText(w, 10, 10, "gone");
             drawText(w, 400, 400, "gone too");
             repaint(w, nullptr);
         },
         {}},
        {"a partial erase drops only the texts it covers entirely",
         [&](HWND w) {
             drawText(w, 10, 10, "covered");
             drawText(w, 150, 40, "half covered");
             drawText(w, 10, 300, "elsewhere");
             repaint(w, &aroundFirst);
         },
         {"half covered", "elsewhere"}},
        {"texts wholly outside the client area are not kept",
         [](HWND w) {
             drawText(w, -5000, 10, "far left");
             drawText(w, 10, clientHeight + 3, "below");
             drawText(w, clientWidth, 10, "right of it");
             drawText(w, 2'000'000'000, -2'000'000'000, "far away");
         },
         {}},
        {"an empty string draws and keeps nothing",
         [](HWND w) {
             drawText(w, 10, 10, "kept");
             drawText(w, 10, 10, "");
         },
         {"kept"}},
        {"spaces erase what they cover and are not kept",
         [](HWND w) {
             drawText(w, 10, 10, "erased");
             drawText(w, 10, 10, "          ");
         },
         {}},
        {"UTF-8 beyond ASCII is kept as drawn",
         [](HWND w) { drawText(w, 10, 10, "\xC2\xA9 2026 \xE2\x82\xAC caf\xC3\xA9 \xE4\xB8\xAD"); },
         {"\xC2\xA9 2026 \xE2\x82\xAC caf\xC3\xA9 \xE4\xB8\xAD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = createWindow();
        c.draw(window);
        EXPECT_EQ(strings(window), c.expected);
        DestroyWindow(window);
    }
}

TEST_F(VisibleTextsTest, GroupsAreReadWholeInTheirPlaceAndByCutsWithin) {
    struct Case {
        const char* name;
        std::function<void(HWND)> draw;
        std::vector<std::string> expected;  // in reading order, "text @group" for a grouped text
    };
    const std::vector<Case> cases = {
        {"a group is read whole where its texts' top left corner is",
         [](HWND w) {
             drawText(w, 10, 100, "before");
             drawGrouped(w, 300, 200, "caption", "graph");
             drawGrouped(w, 300, 150, "heading", "graph");
             drawText(w, 10, 170, "after");
         },
         {"before", "heading @graph", "caption @graph", "after"}},
        {"a group read last comes after everything, wherever it is",
         [](HWND w) {
             drawGrouped(w, 800, 0, "notice", "footer", 'L');
             drawText(w, 300, 5, "Title");
             drawText(w, 300, 600, "legend");
         },
         {"Title", "legend", "notice @footer"}},
        {"an axis title beside its scale is read before it, the scale left to right",
         [](HWND w) {
             drawGrouped(w, 10, 465, "Instantaneous", "row");
             drawGrouped(w, 484, 468, "Fc", "row");
             drawGrouped(w, 390, 478, "-", "row");
             drawGrouped(w, 588, 478, "+", "row");
             drawGrouped(w, 57, 495, "Frequency", "row");
         },
         {"Instantaneous @row", "Frequency @row", "- @row", "Fc @row", "+ @row"}},
        {"a graticule's scales: row by row, each row's labels left to right",
         [](HWND w) {
             for (int k = 5; k >= 0; --k) {
                 drawGrouped(w, 700 + 40 * k, 495, std::to_string(3 * k).c_str(), "CCDF");
             }
             drawGrouped(w, 690, 200, "10", "CCDF");
             drawGrouped(w, 750, 512, "Ratio", "CCDF");
             drawGrouped(w, 760, 130, "CCDF", "CCDF");
             drawGrouped(w, 690, 300, "3", "CCDF");
         },
         {"CCDF @CCDF", "10 @CCDF", "3 @CCDF", "0 @CCDF", "3 @CCDF", "6 @CCDF", "9 @CCDF", "12 @CCDF",
          "15 @CCDF", "Ratio @CCDF"}},
        {"a readout redrawn in its group's name rejoins the group; after the group ends a text has none",
         [](HWND w) {
             drawGrouped(w, 10, 80, "Sidebands are", "level");
             drawGrouped(w, 25, 96, "12.0 dB down", "level");
             drawText(w, 10, 64, "Percent = 50");
             drawGrouped(w, 25, 96, "11.2 dB down", "level");
             HDC hdc = GetDC(w);
             groupComment(hdc, 'G', "level");
             groupComment(hdc, 'E', "");
             TextOutA(hdc, 10, 300, "free", 4);
             ReleaseDC(w, hdc);
         },
         {"Percent = 50", "Sidebands are @level", "11.2 dB down @level", "free"}},
        {"a group begun inside another ends it; an unnamed one is none",
         [](HWND w) {
             HDC hdc = GetDC(w);
             groupComment(hdc, 'G', "first");
             groupComment(hdc, 'G', "second");
             TextOutA(hdc, 10, 10, "in second", 9);
             groupComment(hdc, 'G', "");
             TextOutA(hdc, 10, 30, "in none", 7);
             ReleaseDC(w, hdc);
         },
         {"in second @second", "in none"}},
        {"other comments change nothing; a context starts with no group",
         [](HWND w) {
             HDC hdc = GetDC(w);
             groupComment(hdc, 'G', "kept");
             const BYTE other[] = {'G', 'D', 'I', 'C', 2, 0, 0, 0};
             EXPECT_TRUE(GdiComment(hdc, sizeof other, other));
             EXPECT_TRUE(GdiComment(hdc, 4, reinterpret_cast<const BYTE*>("MLTG")));
             groupComment(hdc, 'X', "unknown kind");
             EXPECT_TRUE(GdiComment(hdc, 0, nullptr));
             EXPECT_FALSE(GdiComment(hdc, 3, nullptr));
             TextOutA(hdc, 10, 10, "grouped", 7);
             ReleaseDC(w, hdc);
             drawText(w, 10, 30, "not");
             EXPECT_FALSE(GdiComment(nullptr, 5, reinterpret_cast<const BYTE*>("MLTGE")));
         },
         {"grouped @kept", "not"}},
        {"an erase drops a group's texts and the rest keeps its order",
         [](HWND w) {
             drawGrouped(w, 10, 10, "erased", "group");
             drawGrouped(w, 400, 300, "left", "group");
             drawText(w, 10, 200, "ungrouped");
             const RECT aroundFirst{0, 0, 200, 60};
             repaint(w, &aroundFirst);
         },
         {"ungrouped", "left @group"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = createWindow();
        c.draw(window);
        std::vector<std::string> read;
        for (const gdi::VisibleText& text : windowSurface(window)->texts().texts()) {
            read.push_back(text.group.name.empty() ? text.text : text.text + " @" + text.group.name);
        }
        EXPECT_EQ(read, c.expected);
        DestroyWindow(window);
    }
}

// Each box holds every pixel its text changed (on white), lies on the client area, and keeps the
// colour and the cell height the text was drawn with; a text cut by the edge keeps the part on it.
TEST_F(VisibleTextsTest, BoxesHoldTheTextsPixelsAndAreClippedToTheClientArea) {
    HWND window = createWindow();
    HDC hdc = GetDC(window);
    SetTextColor(hdc, 0x0000FF);
    TextOutA(hdc, 100, 50, "Modulation Index", 16);
    TEXTMETRICA metrics;
    GetTextMetricsA(hdc, &metrics);
    ReleaseDC(window, hdc);
    drawText(window, clientWidth - 20, clientHeight - 5, "cut by the corner");

    const gdi::Surface& surface = *windowSurface(window);
    const std::vector<gdi::VisibleText>& texts = surface.texts().texts();
    ASSERT_EQ(texts.size(), 2u);
    const gdi::VisibleText& whole = texts[0];
    EXPECT_EQ(whole.color, 0x0000FFu);
    EXPECT_EQ(whole.size, metrics.tmHeight);
    EXPECT_EQ(whole.box.left, 100);
    EXPECT_EQ(whole.box.top, 50);
    EXPECT_EQ(whole.box.bottom - whole.box.top, metrics.tmHeight);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 600; ++x) {
            const bool inBox =
                x >= whole.box.left && x < whole.box.right && y >= whole.box.top && y < whole.box.bottom;
            if (!inBox) {
                ASSERT_EQ(surface.pixel(x, y), 0xFFFFFFu) << x << ", " << y;
            }
        }
    }
    const gdi::TextBox cut = texts[1].box;
    EXPECT_EQ(cut, (gdi::TextBox{clientWidth - 20, clientHeight - 5, clientWidth, clientHeight}));
    EXPECT_EQ(texts[1].size, metrics.tmHeight);
}

// Chinese and Japanese texts drawn with TextOutA in the programs' "Arial Bold", whose face lacks their
// characters: they are kept as drawn, and their cells, about one em a character, hold ink.
TEST_F(VisibleTextsTest, ChineseAndJapaneseAreDrawnFromTheFallbackFace) {
    HWND window = createWindow();
    LOGFONTA description{};
    description.lfHeight = 24;
    std::strcpy(description.lfFaceName, "Arial Bold");
    HFONT font = CreateFontIndirectA(&description);
    const char* chinese = "\xE8\xB0\x83\xE5\x88\xB6\xE6\x8C\x87\xE6\x95\xB0";               // 调制指数
    const char* japanese = "\xE5\xA4\x89\xE8\xAA\xBF\xE6\x8C\x87\xE6\x95\xB0\xE3\x81\xA8";  // 変調指数と
    HDC hdc = GetDC(window);
    SelectObject(hdc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    TextOutA(hdc, 20, 20, chinese, static_cast<int>(std::strlen(chinese)));
    TextOutA(hdc, 20, 80, japanese, static_cast<int>(std::strlen(japanese)));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    ReleaseDC(window, hdc);
    DeleteObject(font);

    const std::vector<gdi::VisibleText>& texts = windowSurface(window)->texts().texts();
    ASSERT_EQ(strings(window), (std::vector<std::string>{chinese, japanese}));
    const int em = metrics.tmAscent;  // the fallback face draws at the font's size
    for (const gdi::VisibleText& text : texts) {
        SCOPED_TRACE(text.text);
        const int characters = static_cast<int>(text.text.size() / 3);
        const int width = text.box.right - text.box.left;
        EXPECT_GE(width, characters * em * 4 / 5);
        EXPECT_LE(width, characters * em * 3 / 2);
        int ink = 0;
        for (int y = text.box.top; y < text.box.bottom; ++y) {
            for (int x = text.box.left; x < text.box.right; ++x) {
                ink += windowSurface(window)->pixel(x, y) == 0x000000;
            }
        }
        EXPECT_GT(ink, 20 * characters) << "too little solid ink";
    }
}

// Thousands of texts in one paint, overlapping each other: no two texts the list keeps share a centre
// and every box lies on the client area, so it is bounded by the area, however much is drawn.
TEST_F(VisibleTextsTest, ThousandsOfTextsInOnePaintStayBoundedByTheClientArea) {
    HWND window = createWindow();
    HDC hdc = GetDC(window);
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>(seed >> 8) % (clientWidth + 400) - 200;
        const int y = static_cast<int>(seed >> 4) % (clientHeight + 200) - 100;
        const std::string text = "t" + std::to_string(i % 97);
        TextOutA(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
    }
    ReleaseDC(window, hdc);
    const std::vector<gdi::VisibleText>& texts = windowSurface(window)->texts().texts();
    ASSERT_FALSE(texts.empty());
    std::set<std::pair<int, int>> centres;  // doubled, to keep half pixels
    for (const gdi::VisibleText& text : texts) {
        const gdi::TextBox& box = text.box;
        ASSERT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= clientWidth && box.bottom <= clientHeight);
        ASSERT_TRUE(centres.insert({box.left + box.right, box.top + box.bottom}).second) << text.text;
    }
    EXPECT_LT(texts.size(), 20000u / 4);
}

}  // namespace
}  // namespace modlab::user::testing
