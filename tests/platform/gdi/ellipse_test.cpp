// Ellipse as the system's GDI draws it: a region bounded by the curve through the box's outermost
// pixel centres, its border as the outline of a one-pixel pen, wider pens stroking that border (so
// they reach half the pen beyond the box), the brush filling the rest; reversed boxes normalised,
// empty ones drawing nothing. The pictures were checked against Wine's GDI.
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "gdi/rasterizer.h"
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

// The dot of the CCDF display: a 5 x 5 box, a two-pixel red pen, the default white brush. The pen is
// centred on the curve, so the dot is 6 x 6 with a two-pixel centre.
TEST_F(EllipseTest, TheFivePixelDotReachesBeyondItsBox) {
    SelectObject(context.hdc, redPen);
    Ellipse(context.hdc, 2, 2, 7, 7);
    const std::vector<std::string> expected = {
        ".........", "..rrrr...", ".rrrrrr..", ".rrrrrr..", ".rrwwrr..",
        ".rrrrrr..", ".rrrrrr..", ".........", ".........",
    };
    EXPECT_EQ(picture(context.surface), expected);
}

TEST_F(EllipseTest, OnePixelOutlineAroundTheBrushOrAHollowInterior) {
    const HPEN thinRed = CreatePen(PS_SOLID, 0, red);
    SelectObject(context.hdc, thinRed);
    Ellipse(context.hdc, 0, 0, 9, 9);
    const std::vector<std::string> filled = {
        "...rrr...", ".rrwwwrr.", ".rwwwwwr.", "rwwwwwwwr", "rwwwwwwwr",
        "rwwwwwwwr", ".rwwwwwr.", ".rrwwwrr.", "...rrr...",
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

// Boxes of one to three pixels: one pixel is a point, which only a wide pen draws (as its dot); a
// row or column one pixel thick is a straight run; three by three is a plus sign.
TEST_F(EllipseTest, TinyBoxes) {
    struct Case {
        int penWidth;
        int left, top, right, bottom;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, 4, 4, 5, 5, {".....", ".....", ".....", ".....", "....."}},
        {2, 2, 2, 3, 3, {".....", ".rr..", ".rr..", ".....", "....."}},
        {3, 2, 2, 3, 3, {".....", "..r..", ".rrr.", "..r..", "....."}},
        {1, 1, 1, 4, 4, {".....", "..r..", ".rwr.", "..r..", "....."}},
        {1, 2, 0, 3, 4, {"..r..", "..r..", "..r..", "..r..", "....."}},
        {1, 0, 3, 5, 4, {".....", ".....", ".....", "rrrrr", "....."}},
        {1, 1, 1, 3, 3, {".....", ".rr..", ".rr..", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SurfaceContext small(5, 5, black);
        const HPEN pen = CreatePen(PS_SOLID, c.penWidth, red);
        SelectObject(small.hdc, pen);
        Ellipse(small.hdc, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(picture(small.surface), c.expected) << "pen " << c.penWidth << ", box " << c.left << ", "
                                                      << c.top << ", " << c.right << ", " << c.bottom;
        DeleteObject(pen);
    }
}

// A one-pixel pen stays inside the box and touches all four sides, symmetric about both axes; a wide
// pen reaches half its width beyond (its dot is centred on the upper-left corner of the pixel for an
// even width, so a width of 2 reaches one pixel up and left only).
TEST_F(EllipseTest, ThinPensStayInsideTheBoxWidePensReachHalfTheirWidthBeyond) {
    const auto bounds = [](int penWidth) {
        SurfaceContext wide(80, 60, black);
        const HPEN pen = CreatePen(PS_SOLID, penWidth, red);
        SelectObject(wide.hdc, pen);
        Ellipse(wide.hdc, 10, 20, 50, 40);
        DeleteObject(pen);
        const PixelSet pixels = pixelsOtherThan(wide.surface, black);
        std::array<int, 4> box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (const auto& [x, y] : pixels) {
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
        if (penWidth <= 1) {
            for (const auto& [x, y] : pixels) {
                EXPECT_TRUE(pixels.count({59 - x, y}) && pixels.count({x, 59 - y}));
            }
        }
        return box;
    };
    EXPECT_EQ(bounds(1), (std::array<int, 4>{10, 20, 49, 39}));
    EXPECT_EQ(bounds(2), (std::array<int, 4>{9, 19, 49, 39}));
    EXPECT_EQ(bounds(5), (std::array<int, 4>{8, 18, 51, 41}));
}

// Small and thin boxes, where the system's digitised curve lies inside the true one: tall thin boxes
// lose rows at their tips, the flat top of a wide thin box is shorter than the curve. Each row of the
// upper half as {first, last} column of the one-pixel outline relative to the box ({-1, -1}: empty),
// as Wine draws them; the lower half mirrors it.
TEST(EllipseRegion, SmallAndThinBoxesAsTheSystemDigitisesThem) {
    struct Case {
        int width, height;
        std::vector<std::array<int, 2>> upperRows;
    };
    const Case cases[] = {
        {3, 8, {{-1, -1}, {1, 1}, {0, 2}, {0, 2}}},
        {4, 7, {{-1, -1}, {1, 2}, {0, 3}, {0, 3}}},
        {5, 12, {{2, 2}, {1, 3}, {1, 3}, {0, 4}, {0, 4}, {0, 4}}},
        {7, 15, {{3, 3}, {2, 4}, {1, 5}, {1, 5}, {0, 6}, {0, 6}, {0, 6}, {0, 6}}},
        {8, 11, {{3, 4}, {1, 6}, {1, 6}, {0, 7}, {0, 7}, {0, 7}}},
        {20, 4, {{4, 15}, {0, 19}}},
        {44, 3, {{7, 36}, {0, 43}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SurfaceContext canvas(48, 20, black);
        const HPEN thinRed = CreatePen(PS_SOLID, 1, red);
        SelectObject(canvas.hdc, thinRed);
        SelectObject(canvas.hdc, GetStockObject(NULL_BRUSH));
        Ellipse(canvas.hdc, 2, 1, 2 + c.width, 1 + c.height);
        DeleteObject(thinRed);
        const std::vector<std::string> rows = picture(canvas.surface);
        const auto extent = [&](int y) {
            const std::string& row = rows[static_cast<std::size_t>(1 + y)];
            const auto first = row.find('r');
            return first == std::string::npos ? std::array<int, 2>{-1, -1}
                                              : std::array<int, 2>{static_cast<int>(first) - 2,
                                                                   static_cast<int>(row.rfind('r')) - 2};
        };
        for (std::size_t y = 0; y < c.upperRows.size(); ++y) {
            const int row = static_cast<int>(y);
            EXPECT_EQ(extent(row), c.upperRows[y]) << "row " << row;
            EXPECT_EQ(extent(c.height - 1 - row), c.upperRows[y]) << "row " << c.height - 1 - row;
        }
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
    // The top of a huge ellipse crosses the surface: its border is one long run on row 0, which the
    // two-pixel pen covers on rows -1 and 0; below it is interior.
    context.surface.fill(black);
    Ellipse(context.hdc, -1000000, 0, 1000000, 2000000);
    EXPECT_EQ(picture(context.surface)[0], "rrrrrrrrr");
    EXPECT_EQ(picture(context.surface)[1], "wwwwwwwww");
    EXPECT_EQ(picture(context.surface)[8], "wwwwwwwww");
}

// A pen far wider than the surface covers all of it, whatever the brush, and in not-xor a second
// drawing restores it; with the absurd widths the cost stays that of the visible rows.
TEST_F(EllipseTest, PensFarWiderThanTheSurfaceCoverAllOfIt) {
    for (const int penWidth : {40, 1000, 32768}) {
        SCOPED_TRACE(penWidth);
        const HPEN pen = CreatePen(PS_SOLID, penWidth, red);
        const HGDIOBJ old = SelectObject(context.hdc, pen);
        context.surface.fill(black);
        Ellipse(context.hdc, 2, 2, 7, 7);
        EXPECT_TRUE(pixelsOtherThan(context.surface, red).empty());
        SetROP2(context.hdc, R2_NOTXORPEN);
        context.surface.fill(black);
        Ellipse(context.hdc, -3000, 1, 3000, 8);
        EXPECT_FALSE(pixelsOtherThan(context.surface, black).empty());
        Ellipse(context.hdc, -3000, 1, 3000, 8);
        EXPECT_TRUE(pixelsOtherThan(context.surface, black).empty());
        SetROP2(context.hdc, R2_COPYPEN);
        SelectObject(context.hdc, old);
        DeleteObject(pen);
    }
}

// A wide pen's stroke is worked out only as far as the surface shows it, so the same ellipse must give
// the same pixels whatever part of it a surface holds: windows onto the outer edge, the hole, the top
// and a corner, cut from the same figure drawn on a larger surface.
TEST(EllipseStroke, PixelsDoNotDependOnWhereTheSurfaceCutsTheFigure) {
    struct Box {
        int left, top, right, bottom;
    };
    const Box boxes[] = {
        {40, 30, 360, 270}, {150, 20, 250, 280}, {-200, 100, 600, 180}, {190, 140, 203, 160}};
    const int pens[] = {3, 8, 25, 90, 260, 700};
    struct Window {
        int x, y, width, height;
    };
    const Window windows[] = {
        {0, 100, 97, 61}, {150, 120, 100, 60}, {120, 0, 160, 40}, {330, 250, 70, 50}, {199, 149, 1, 3}};
    for (const Box& box : boxes) {
        for (const int pen : pens) {
            SCOPED_TRACE(::testing::Message() << "box " << box.left << "," << box.top << "," << box.right
                                              << "," << box.bottom << " pen " << pen);
            Surface whole(400, 300, black);
            drawEllipse(whole, box.left, box.top, box.right, box.bottom, pen, red, white, RasterOp::CopyPen);
            for (const Window& window : windows) {
                Surface part(window.width, window.height, black);
                drawEllipse(part, box.left - window.x, box.top - window.y, box.right - window.x,
                            box.bottom - window.y, pen, red, white, RasterOp::CopyPen);
                int differing = 0;
                for (int y = 0; y < window.height; ++y) {
                    for (int x = 0; x < window.width; ++x) {
                        differing += part.pixel(x, y) != whole.pixel(window.x + x, window.y + y) ? 1 : 0;
                    }
                }
                EXPECT_EQ(differing, 0) << "window at " << window.x << "," << window.y;
            }
        }
    }
}

}  // namespace
}  // namespace modlab::gdi::testing
