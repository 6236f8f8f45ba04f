// What a font description asks for (face name words, weight, size), without fonts.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "gdi/text/face_name.h"
#include "gdi/text/font_scale.h"

using namespace modlab::gdi::text;

namespace {

// Leaves lfHeight zero, as the face name tests look only at name, weight and slant. snprintf cuts
// a long name to the field and still terminates it.
LOGFONTA describe(const char* faceName, LONG weight = 0, BYTE italic = 0) {
    LOGFONTA description{};
    std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", faceName);
    description.lfWeight = weight;
    description.lfItalic = italic;
    return description;
}

// Liberation Sans Bold's tables.
const DesignMetrics liberationSansBold = {2048, 1854, 434, 1854, -434, 67, 980, 3658};

}  // namespace

// Each case runs one description through requestFromDescription and checks how name, lfWeight and
// lfItalic combine into the request.
TEST(FaceName, SplitsTrailingStyleWordsIntoWeightAndSlant) {
    struct Case {
        const char* faceName;
        LONG lfWeight;
        BYTE lfItalic;
        const char* family;
        int weight;
        bool italic;
    };
    // A style word beats the field: "Arial Bold" with lfWeight 300 gives 700. Without one, zero or
    // negative weights become 400 and 5000 is capped at 1000. Style words match in any case, while
    // the family keeps its spelling. Only trailing style words are removed, so "Photina Casual
    // Black" keeps "Casual", and runs of spaces collapse to one.
    const Case cases[] = {
        {"Arial Bold", 0, 0, "Arial", 700, false},
        {"Arial", 0, 0, "Arial", 400, false},
        {"Arial", 700, 0, "Arial", 700, false},
        {"Arial", 0, 1, "Arial", 400, true},
        {"Arial Bold Italic", 0, 0, "Arial", 700, true},
        {"arial BOLD", 0, 0, "arial", 700, false},
        {"Arial Bold", 300, 0, "Arial", 700, false},
        {"Photina Casual Black", 0, 0, "Photina Casual", 900, false},
        {"  Times   New Roman  ", 0, 0, "Times New Roman", 400, false},
        {"Black", 0, 0, "Black", 400, false},  // a lone word is a family, not a style
        {"", 0, 0, "", 400, false},
        {"Arial", 5000, 0, "Arial", 1000, false},
        {"Arial", -5, 0, "Arial", 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faceName);
        const FaceRequest request = requestFromDescription(describe(c.faceName, c.lfWeight, c.lfItalic));
        EXPECT_EQ(request.family, c.family);
        EXPECT_EQ(request.weight, c.weight);
        EXPECT_EQ(request.italic, c.italic);
    }
}

// The style word is stripped before the family is looked at, so "Arial Bold" gets the same demand
// as "Arial" would. The vector comparison fixes the order of the families too. An empty list means
// the request names no required family.
TEST(FaceName, OnlyArialDemandsAMetricCompatibleFamily) {
    EXPECT_EQ(requestFromDescription(describe("Arial Bold")).acceptableFamilies,
              (std::vector<std::string>{"Arial", "Liberation Sans", "Arimo"}));
    EXPECT_TRUE(requestFromDescription(describe("Photina Casual Black")).acceptableFamilies.empty());
}

TEST(FaceName, ReadsAtMostTheFaceNameFieldWhenItIsNotTerminated) {
    LOGFONTA description{};
    // Fills the whole field and leaves no terminating zero, so reading it as a plain C string
    // would run into whatever follows the array.
    std::memset(description.lfFaceName, 'A', LF_FACESIZE);
    EXPECT_EQ(faceNameOf(description), std::string(LF_FACESIZE, 'A'));
}

// The design cell is 1854 + 434 = 2288 units and the em 2048. A positive height is scaled by 2048
// / 2288 to get the em, a negative one by 2288 / 2048 to get the cell, and both round to nearest:
// 50 gives 44.8, so 45.
TEST(FontSize, PositiveHeightIsTheCellNegativeTheEmZeroTheDefault) {
    struct Case {
        long lfHeight;
        int cellHeight;
        int pixelsPerEm;
    };
    const Case cases[] = {
        {16, 16, 14},  // 16 * 2048 / 2288 = 14.3
        {50, 50, 45},
        {1, 1, 1},
        {-16, 18, 16},  // 16 * 2288 / 2048 = 17.9
        {0, defaultCellHeight, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lfHeight);
        const FontSize size = chooseSize(liberationSansBold, c.lfHeight);
        EXPECT_EQ(size.cellHeight, c.cellHeight);
        EXPECT_EQ(size.pixelsPerEm, c.pixelsPerEm);
    }
}

TEST(FontSize, AbsurdHeightsAreClampedToASaneSize) {
    // Both signs are tried because they take different paths: one bounds the cell directly, the
    // other derives it from the em. The magnitude of INT_MIN does not even fit an int.
    for (long lfHeight : {1'000'000L, long{INT_MAX}, long{INT_MIN}, -1'000'000L}) {
        SCOPED_TRACE(lfHeight);
        const FontSize size = chooseSize(liberationSansBold, lfHeight);
        EXPECT_GE(size.cellHeight, 1);
        EXPECT_LE(size.cellHeight, maxCellHeight);
        EXPECT_LE(size.pixelsPerEm, maxCellHeight);
    }
}

// With all-zero tables the ascent plus descent and the units per em are both zero, so scaling by
// their ratio would divide by zero. The requested cell of 20 must still come out, split completely
// between ascent and descent.
TEST(FontSize, BrokenTablesGiveAUsableSize) {
    const DesignMetrics broken{};  // all zero
    const FontSize size = chooseSize(broken, 20);
    const modlab::gdi::FontMetrics metrics = computeMetrics(broken, size, 400);
    EXPECT_EQ(metrics.height, 20);
    EXPECT_EQ(metrics.ascent + metrics.descent, 20);
    EXPECT_GE(metrics.aveCharWidth, 1);
}
