// Text through the device context: opaque cells, no raster mode, the reference point of each alignment,
// the metrics GetTextMetricsA reports, and strings from empty to very long.
#include <climits>
#include <cstring>
#include <string>

#include "gdi/font.h"
#include "surface_fixture.h"
#include "win32.h"

namespace modlab::gdi::testing {
namespace {

// Exercises text through the Win32 calls and checks where it lands on a black surface. The fixture
// builds the same font twice from one description: as an HFONT selected into the context for
// drawing, and as a Font that supplies the expected widths. write() draws the sample text and
// returns the pixels that are no longer black, which boundingBox() reduces to a rectangle for
// comparison. The metrics test at the end uses a context of its own.
constexpr Color black = 0x000000;
constexpr Color red = 0x0000FF;

LOGFONTA arialBold(int height) {
    // Zeroing the structure leaves lfCharSet at 0, which is ANSI_CHARSET, the value the metrics
    // test expects back.
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfWeight = FW_BOLD;
    std::strcpy(description.lfFaceName, "Arial Bold");
    return description;
}

struct Box {
    // The inverted start lets the first pixel replace all four sides: (20, 30) alone gives left
    // 20, top 30, right 21, bottom 31. An empty set keeps the inverted box, which equals no real
    // one.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right, bottom exclusive
    bool operator==(const Box&) const = default;
};

Box boundingBox(const PixelSet& pixels) {
    Box box;
    for (const auto& [x, y] : pixels) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
    }
    return box;
}

// Lets a failed EXPECT_EQ print the box as two half-open ranges, horizontal first.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.left << ", " << box.right << ") x [" << box.top << ", " << box.bottom << ")";
}

class TextTest : public ::testing::Test {
  protected:
    // Must stay ahead of font and reference, because members are initialised in declaration order
    // and both read it.
    const LOGFONTA description = arialBold(24);
    HFONT font = CreateFontIndirectA(&description);
    std::shared_ptr<const Font> reference = Font::create(description);
    SurfaceContext context{300, 120, black};
    const char* text = "Hg 20%";

    void SetUp() override { SelectObject(context.hdc, font); }
    void TearDown() override { DeleteObject(font); }
    int textWidth() const { return reference->textWidth(text); }
    // The result covers the whole surface, including anything drawn earlier, so a test that calls
    // this repeatedly has to fill the surface with black in between to see one text alone.
    PixelSet write(int x, int y) {
        TextOutA(context.hdc, x, y, text, static_cast<int>(std::strlen(text)));
        return pixelsOtherThan(context.surface, black);
    }
};

TEST_F(TextTest, CellsAreFilledOpaqueAndGlyphsTakeTheTextColour) {
    // Black ink could not be told from the black surface and would leave holes in the set,
    // breaking the size check.
    SetTextColor(context.hdc, red);
    const PixelSet pixels = write(20, 30);
    // Every pixel of the cell box replaced the black background, and nothing outside it changed.
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(textWidth() * 24));
    // The bottom is 30 + 24 = 54. A set with as many pixels as this box has area fills it without
    // gaps.
    EXPECT_EQ(boundingBox(pixels), (Box{20, 30, 20 + textWidth(), 54}));
    bool sawTextColour = false;
    for (const auto& [x, y] : pixels) {
        sawTextColour = sawTextColour || context.surface.pixel(x, y) == red;
    }
    EXPECT_TRUE(sawTextColour);
}

TEST_F(TextTest, TheRasterModeDoesNotApplyToText) {
    write(20, 30);
    const std::vector<Color> copied = context.surface.pixels();
    // Starting from black again makes the raster mode the only difference between the two
    // drawings.
    context.surface.fill(black);
    SetROP2(context.hdc, R2_NOTXORPEN);
    write(20, 30);
    EXPECT_EQ(context.surface.pixels(), copied);
    write(20, 30);  // drawn again, it stays: text is not xored away
    EXPECT_EQ(context.surface.pixels(), copied);
}

TEST_F(TextTest, EachAlignmentPutsTheReferencePointWhereItBelongs) {
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(context.hdc, &metrics));
    const int width = textWidth();
    const int x = 150, y = 60;
    // Each case gives the top-left corner expected for the reference point (150, 60). Halving is
    // integer division, so a width of 75 would put centred text at 150 - 37 = 113.
    const struct {
        UINT align;
        int left, top;
    } cases[] = {
        {TA_LEFT | TA_TOP, x, y},
        {TA_CENTER | TA_TOP, x - width / 2, y},
        {TA_RIGHT | TA_TOP, x - width, y},
        {TA_LEFT | TA_BOTTOM, x, y - metrics.tmHeight},
        {TA_CENTER | TA_BOTTOM, x - width / 2, y - metrics.tmHeight},
        {TA_RIGHT | TA_BASELINE, x - width, y - metrics.tmAscent},
        {TA_LEFT | TA_BASELINE, x, y - metrics.tmAscent},
    };
    UINT previous = TA_LEFT | TA_TOP;
    for (const auto& c : cases) {
        context.surface.fill(black);
        // SetTextAlign returns the setting it replaces, so each pass also confirms that the
        // previous one was stored. The first pass expects a new context to be aligned left and
        // top.
        EXPECT_EQ(SetTextAlign(context.hdc, c.align), previous);
        previous = c.align;
        EXPECT_EQ(boundingBox(write(x, y)), (Box{c.left, c.top, c.left + width, c.top + metrics.tmHeight}))
            << "alignment " << c.align;
    }
}

TEST_F(TextTest, UpdatingTheCurrentPositionChainsTexts) {
    SetTextAlign(context.hdc, TA_UPDATECP);
    MoveToEx(context.hdc, 10, 5, nullptr);
    // The point (999, 999) is outside the 300 x 120 surface, so a drawing that used it would leave
    // no pixels.
    write(999, 999);  // the coordinates are ignored
    POINT position{};
    GetCurrentPositionEx(context.hdc, &position);
    // Only x advances, by the width of the text, so a following text would continue on the same
    // line.
    EXPECT_EQ(position.x, 10 + textWidth());
    EXPECT_EQ(position.y, 5);
    EXPECT_EQ(boundingBox(pixelsOtherThan(context.surface, black)), (Box{10, 5, 10 + textWidth(), 29}));
}

TEST_F(TextTest, EmptyNegativeAndVeryLongStrings) {
    EXPECT_TRUE(TextOutA(context.hdc, 10, 10, "", 0));
    EXPECT_FALSE(TextOutA(context.hdc, 10, 10, "abc", -1));
    EXPECT_FALSE(TextOutA(context.hdc, 10, 10, nullptr, 3));
    // One check covers all three calls: neither the empty text nor the rejected ones may draw.
    EXPECT_TRUE(pixelsOtherThan(context.surface, black).empty());

    const std::string longText(10000, 'W');
    // Centred on x = 150, ten thousand characters overrun both sides, so the visible part must
    // span all 300 columns.
    SetTextAlign(context.hdc, TA_CENTER | TA_BASELINE);
    EXPECT_TRUE(TextOutA(context.hdc, 150, 60, longText.c_str(), static_cast<int>(longText.size())));
    const Box box = boundingBox(pixelsOtherThan(context.surface, black));
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 300);
    // Far off the surface, at the ends of the int range, with every alignment.
    context.surface.fill(black);
    for (const UINT align : {TA_LEFT, TA_RIGHT, TA_CENTER}) {
        SetTextAlign(context.hdc, align | TA_BOTTOM);
        // Alignment moves the corner beyond the int range here: TA_RIGHT subtracts the width from
        // INT_MIN, and TA_BOTTOM subtracts the height from it. Wrapped arithmetic could bring the
        // text back onto the surface.
        for (const int coordinate : {INT_MIN, INT_MAX}) {
            TextOutA(context.hdc, coordinate, 50, longText.c_str(), static_cast<int>(longText.size()));
            TextOutA(context.hdc, 50, coordinate, longText.c_str(), static_cast<int>(longText.size()));
        }
    }
    EXPECT_TRUE(pixelsOtherThan(context.surface, black).empty());
}

TEST(TextMetrics, ArialBoldAtTheProgramsHeights) {
    // One pixel is enough, since this test only measures and never draws.
    Surface surface(1, 1);
    const HDC hdc = createDeviceContext(surface);
    for (int height = 11; height <= 50; ++height) {
        const LOGFONTA description = arialBold(height);
        const HFONT font = CreateFontIndirectA(&description);
        SelectObject(hdc, font);
        TEXTMETRICA metrics{};
        ASSERT_TRUE(GetTextMetricsA(hdc, &metrics));
        EXPECT_EQ(metrics.tmHeight, height) << "a positive lfHeight is the cell height";
        EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
        EXPECT_GT(metrics.tmAscent, metrics.tmDescent);
        EXPECT_GE(metrics.tmInternalLeading, 0);
        EXPECT_GE(metrics.tmExternalLeading, 0);
        // Integer division sets the bound: at height 11 the average must exceed 2, at height 50 it
        // must exceed 10.
        EXPECT_GT(metrics.tmAveCharWidth, height / 5);
        EXPECT_LT(metrics.tmAveCharWidth, height);
        EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
        EXPECT_EQ(metrics.tmWeight, FW_BOLD);
        EXPECT_EQ(metrics.tmCharSet, ANSI_CHARSET);
        // GDI does not delete a font that is still selected into a context, so the stock font
        // takes its place first.
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    // A fresh context measures and draws with the system font.
    TEXTMETRICA system{};
    // The last pass of the loop left SYSTEM_FONT selected, so these are the metrics of that font.
    ASSERT_TRUE(GetTextMetricsA(hdc, &system));
    EXPECT_GT(system.tmHeight, 0);
    EXPECT_GT(system.tmAveCharWidth, 0);
    deleteDeviceContext(hdc);
}

}  // namespace
}  // namespace modlab::gdi::testing
