// Fonts resolved from the installed faces: which face a name gets, and the metrics at the heights the
// programs use. Needs Debian's fonts-liberation2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gdi/font.h"
#include "gdi/text/font_library.h"

using namespace modlab::gdi;

namespace {

// Takes the height before the weight, both of type LONG, so swapped arguments would compile
// unnoticed. A weight of 0 leaves the choice to the style words in the name.
LOGFONTA describe(const char* faceName, LONG height, LONG weight = 0) {
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", faceName);
    return description;
}

// Asks the library directly, without creating a Font, and joins the family and style names that
// FreeType reports for the face.
std::string resolvedFace(const char* faceName, LONG weight = 0) {
    const auto face =
        text::FontLibrary::instance()->resolve(text::requestFromDescription(describe(faceName, 16, weight)));
    // Returned as text so that a failed lookup shows up as a readable mismatch rather than a null
    // dereference.
    if (face == nullptr) {
        return "(none)";
    }
    return std::string(face->handle()->family_name) + " " + face->handle()->style_name;
}

}  // namespace

// Bold can be asked for by name or by weight, and both ways must reach the same face.
TEST(FontResolution, ArialMapsToLiberationSans) {
    EXPECT_EQ(resolvedFace("Arial Bold"), "Liberation Sans Bold");
    EXPECT_EQ(resolvedFace("Arial"), "Liberation Sans Regular");
    EXPECT_EQ(resolvedFace("Arial", 700), "Liberation Sans Bold");
    EXPECT_EQ(resolvedFace("Arial Bold Italic"), "Liberation Sans Bold Italic");
}

// Which substitute is chosen depends on the machine, so only the requested height and a non-zero
// text width are checked.
TEST(FontResolution, AFaceThatIsNotInstalledGetsASubstitute) {
    const auto font = Font::create(describe("Photina Casual Black", 16));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->metrics().height, 16);
    EXPECT_GT(font->textWidth("Photina"), 0);
}

// The small font is measured before and after the large one. If the size set on the shared face
// for 40 pixels stuck, the second small measurement would differ from the first. The factor 2
// leaves room for rounding, as 40 / 12 is about 3.3.
TEST(FontResolution, FontsOfOneFaceShareItAndStayIndependent) {
    const auto small = Font::create(describe("Arial Bold", 12));
    const auto large = Font::create(describe("Arial Bold", 40));
    // Interleaved use: each font renders at its own size although the face is shared.
    const int smallWidth = small->textWidth("Wide text");
    EXPECT_GT(large->textWidth("Wide text"), 2 * smallWidth);
    EXPECT_EQ(small->textWidth("Wide text"), smallWidth);
}

TEST(FontMetrics, LiberationSansBoldAtTheProgramsHeights) {
    // Liberation Sans Bold: winAscent 1854, winDescent 434, 2048 units per em.
    int previousAverage = 0;
    // Must stay in ascending order, because each average width is compared with the one before it.
    for (int height : {11, 12, 13, 14, 15, 16, 17, 20, 22, 30, 35, 40, 50}) {
        SCOPED_TRACE(height);
        const FontMetrics m = Font::create(describe("Arial Bold", height))->metrics();
        EXPECT_EQ(m.height, height);
        EXPECT_EQ(m.ascent + m.descent, height);
        // At height 17 this is 13.8, so 14. The descent takes the remaining 3 rather than being
        // rounded separately, which keeps the sum equal to the height.
        EXPECT_EQ(m.ascent, std::lround(1854.0 * height / 2288.0));
        // Internal leading is the cell minus the rounded em: at 17 the em is 15.2, so 15, leaving
        // 2.
        EXPECT_EQ(m.internalLeading, height - std::lround(2048.0 * height / 2288.0));
        EXPECT_GE(m.aveCharWidth, previousAverage);
        // Integer division keeps the bounds loose: at height 11 the average must lie from 3 to 5.
        EXPECT_GT(m.aveCharWidth, height / 4);
        EXPECT_LT(m.aveCharWidth, height / 2 + 1);
        EXPECT_GT(m.maxCharWidth, m.aveCharWidth);
        EXPECT_EQ(m.weight, 700);
        previousAverage = m.aveCharWidth;
    }
}

TEST(FontMetrics, PinnedValues) {
    struct Case {
        const char* faceName;
        LONG height;
        int ascent, descent, externalLeading, aveCharWidth;
    };
    // Average widths follow Arial's definition (a-z and space weighted), so they match Arial's.
    const Case cases[] = {
        {"Arial Bold", 11, 9, 2, 0, 5},   {"Arial Bold", 17, 14, 3, 0, 7}, {"Arial Bold", 20, 16, 4, 1, 9},
        {"Arial Bold", 50, 41, 9, 1, 22}, {"Arial", 16, 13, 3, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faceName) + " " + std::to_string(c.height));
        const FontMetrics m = Font::create(describe(c.faceName, c.height))->metrics();
        EXPECT_EQ(m.ascent, c.ascent);
        EXPECT_EQ(m.descent, c.descent);
        EXPECT_EQ(m.externalLeading, c.externalLeading);
        EXPECT_EQ(m.aveCharWidth, c.aveCharWidth);
    }
}

TEST(FontMetrics, ZeroNegativeAndAbsurdHeights) {
    EXPECT_EQ(Font::create(describe("Arial Bold", 0))->metrics().height, 16);
    const FontMetrics em16 = Font::create(describe("Arial Bold", -16))->metrics();
    // A negative height fixes the em, not the cell: the cell grows to 17.9, so 18, and taking off
    // the internal leading of 2 gives back 16.
    EXPECT_EQ(em16.height - em16.internalLeading, 16);
    // INT32_MIN asks for an em whose magnitude does not fit 32 signed bits, and the cell must
    // still end up within the limit of 512.
    for (LONG absurd : {LONG{1'000'000}, LONG{INT32_MIN}, LONG{INT32_MAX}}) {
        SCOPED_TRACE(absurd);
        const auto font = Font::create(describe("Arial Bold", absurd));
        EXPECT_LE(font->metrics().height, 512);
        Surface surface(64, 64);
        font->drawText(surface, 0, 0, "W", 0, 0xFFFFFF);  // renders one big glyph, clipped
        EXPECT_EQ(surface.pixel(0, 0), 0xFFFFFFu);
    }
}

TEST(FontMetrics, SystemFontIsA16PixelBoldCell) {
    const auto system = Font::systemFont();
    // Compares the pointers, so repeated calls must hand out the same font object, not merely an
    // equal one.
    EXPECT_EQ(system, Font::systemFont());
    EXPECT_EQ(system->metrics().height, 16);
    EXPECT_EQ(system->metrics().weight, 700);
}
