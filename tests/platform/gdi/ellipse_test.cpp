// Ellipse: the figure inscribed in the box, right and bottom exclusive, outlined with the pen inside
// the box and filled with the brush; reversed boxes normalised, empty ones drawing nothing.
#include <climits>
#include <string>
#include <vector>

#include "surface_fixture.h"
#include "win32.h"

namespace modlab::gdi::testing {
namespace {

constexpr Color black = 0x000000;
constexpr Color red = 0x0000FF;
constexpr Color white = 0xFFFFFF;

// The surface as rows of characters: '.' background, 'r' red, 'w' white, '?' anything else.
std::vector<std::string> picture(const Surface& surface) {
    std::vector<std::string> rows;
    for (int y = 0; y < surface.height(); ++y) {
        std::string row;
        for (int x = 0; x < surface.width(); ++x) {
            const Color c = surface.pixel(x, y);
            row += c == black ? '.' : c == red ? 'r' : c == white ? 'w' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct EllipseTest : ::testing::Test {
    SurfaceContext context{9, 9, black};
    HPEN redPen = CreatePen(PS_SOLID, 2, red);
    ~EllipseTest() override { DeleteObject(redPen); }
};

// The dot of the CCDF display: a 5 x 5 box, a two-pixel red pen, the default white brush.
TEST_F(EllipseTest, AFivePixelDotHasAOnePixelWhiteCentre) {
    SelectObject(context.hdc, redPen);
    Ellipse(context.hdc, 2, 2, 7, 7);
    const std::vector<std::string> expected = {
        ".........", ".........", "...rrr...", "..rrrrr..", "..rrwrr..",
        "..rrrrr..", "...rrr...", ".........", ".........",
    };
    EXPECT_EQ(picture(context.surface), expected);
}

TEST_F(EllipseTest, OnePixelOutlineAroundTheBrushOrAHollowInterior) {
    const HPEN thinRed = CreatePen(PS_SOLID, 0, red);
    SelectObject(context.hdc, thinRed);
    Ellipse(context.hdc, 0, 0, 9, 9);
    const std::vector<std::string> filled = {
        "..rrrrr..", ".rrwwwrr.", "rrwwwwwrr", "rwwwwwwwr", "rwwwwwwwr",
        "rwwwwwwwr", "rrwwwwwrr", ".rrwwwrr.", "..rrrrr..",
    };
    EXPECT_EQ(picture(context.surface), filled);

    context.surface.fill(black);
    SelectObject(context.hdc, GetStockObject(NULL_BRUSH));
    Ellipse(context.hdc, 0, 0, 9, 9);
    std::vector<std::string> hollow = filled;
    for (std::string& row : hollow) {
        for (char& c : row) {
            c = c == 'w' ? '.' : c;
        }
    }
    EXPECT_EQ(picture(context.surface), hollow);
    DeleteObject(thinRed);
}

TEST_F(EllipseTest, StaysInsideTheBoxAndTouchesAllFourSides) {
    SurfaceContext wide(80, 60, black);
    SelectObject(wide.hdc, redPen);
    Ellipse(wide.hdc, 10, 20, 50, 40);
    const PixelSet pixels = pixelsOtherThan(wide.surface, black);
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const auto& [x, y] : pixels) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 49);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(bottom, 39);
    // Symmetric about both axes of the box.
    for (const auto& [x, y] : pixels) {
        EXPECT_TRUE(pixels.count({59 - x, y}) && pixels.count({x, 59 - y}));
    }
}

TEST_F(EllipseTest, ReversedBoxesAreNormalisedAndEmptyBoxesDrawNothing) {
    SelectObject(context.hdc, redPen);
    Ellipse(context.hdc, 1, 2, 8, 6);
    const std::vector<std::string> normal = picture(context.surface);
    const int reversed[][4] = {{8, 2, 1, 6}, {1, 6, 8, 2}, {8, 6, 1, 2}};
    for (const auto& box : reversed) {
        context.surface.fill(black);
        Ellipse(context.hdc, box[0], box[1], box[2], box[3]);
        EXPECT_EQ(picture(context.surface), normal);
    }
    context.surface.fill(black);
    const int empty[][4] = {{3, 3, 3, 8}, {0, 5, 9, 5}, {4, 4, 4, 4}, {INT_MIN, 2, INT_MIN, 7}};
    for (const auto& box : empty) {
        EXPECT_TRUE(Ellipse(context.hdc, box[0], box[1], box[2], box[3]));
    }
    EXPECT_TRUE(pixelsOtherThan(context.surface, black).empty());
}

TEST_F(EllipseTest, HugeBoxesDrawTheirVisiblePart) {
    SelectObject(context.hdc, redPen);
    // The surface lies deep inside: all of it is interior.
    Ellipse(context.hdc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(pixelsOtherThan(context.surface, white).size(), 0u);
    // The top of a huge ellipse crosses the surface: two pen rows, then interior.
    context.surface.fill(black);
    Ellipse(context.hdc, -1000000, 0, 1000000, 2000000);
    EXPECT_EQ(picture(context.surface)[0], "rrrrrrrrr");
    EXPECT_EQ(picture(context.surface)[1], "rrrrrrrrr");
    EXPECT_EQ(picture(context.surface)[2], "wwwwwwwww");
}

}  // namespace
}  // namespace modlab::gdi::testing
