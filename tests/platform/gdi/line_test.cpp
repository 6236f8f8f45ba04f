// One-pixel and wide lines: end pixel excluded from one-pixel lines and covered by wide ones,
// continuity, the system's wide-line pixels, clipping that never changes which pixels are drawn, and
// coordinates out to the ends of the int range.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "surface_fixture.h"
#include "win32.h"

namespace modlab::gdi::testing {
namespace {

constexpr Color white = 0xFFFFFF;
constexpr Color red = 0x0000FF;

struct LineCase {
    std::string name;
    int x0, y0, x1, y1;  // relative to the centre of the reference surface
};

const LineCase lineCases[] = {
    {"horizontal", -30, 0, 30, 0},          {"vertical", 0, -25, 0, 25},  {"diagonal", -20, -20, 20, 20},
    {"antidiagonal", 20, -20, -20, 20},     {"steep", 3, -40, -5, 35},    {"shallow", -40, -3, 37, 9},
    {"reversedShallow", 37, 9, -40, -3},    {"roundingTies", 0, 0, 4, 2}, {"roundingTiesUp", 0, 0, 4, -2},
    {"roundingTiesSteepLeft", 0, 0, -2, 4}, {"zeroLength", 5, 5, 5, 5},
};
const int widths[] = {0, 1, 2, 5};

constexpr int referenceSide = 160;
constexpr int centre = referenceSide / 2;

PixelSet drawOn(Surface& surface, int x0, int y0, int x1, int y1, int width) {
    surface.fill(white);
    const HDC hdc = createDeviceContext(surface);
    const HPEN pen = CreatePen(PS_SOLID, width, red);
    SelectObject(hdc, pen);
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
    deleteDeviceContext(hdc);
    DeleteObject(pen);
    return pixelsOtherThan(surface, white);
}

PixelSet drawReference(const LineCase& line, int width) {
    Surface surface(referenceSide, referenceSide);
    return drawOn(surface, centre + line.x0, centre + line.y0, centre + line.x1, centre + line.y1, width);
}

using LineParameters = std::tuple<LineCase, int>;
class ThinLineTest : public ::testing::TestWithParam<LineParameters> {};
class WideLineTest : public ::testing::TestWithParam<LineParameters> {};
class ClippedLineTest : public ::testing::TestWithParam<LineParameters> {};

TEST_P(ThinLineTest, StepsOncePerMajorCoordinateAndExcludesTheEnd) {
    const auto& [line, width] = GetParam();
    const PixelSet pixels = drawReference(line, width);
    const int dx = line.x1 - line.x0;
    const int dy = line.y1 - line.y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(steps));
    if (steps == 0) {
        return;
    }
    EXPECT_TRUE(pixels.count({centre + line.x0, centre + line.y0})) << "the start pixel is drawn";
    EXPECT_FALSE(pixels.count({centre + line.x1, centre + line.y1})) << "the end pixel is excluded";
    // Walk from the start: each step moves one along the major axis and at most one across, so the
    // line is 8-connected with no doubled pixel, and it stays within half a pixel of the true line.
    // Where the true line passes exactly halfway, the pixel is the one with the smaller coordinate,
    // whichever way the line runs.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    for (int i = 0; i < steps; ++i) {
        const int major = (xMajor ? (dx > 0 ? i : -i) : (dy > 0 ? i : -i));
        int found = 0;
        for (int minor = -referenceSide; minor <= referenceSide; ++minor) {
            const Pixel p = xMajor ? Pixel{centre + line.x0 + major, centre + line.y0 + minor}
                                   : Pixel{centre + line.x0 + minor, centre + line.y0 + major};
            if (pixels.count(p)) {
                ++found;
                const double exact = static_cast<double>(i) * (xMajor ? dy : dx) / steps;
                EXPECT_GE(minor - exact, -0.5) << "step " << i;
                EXPECT_LT(minor - exact, 0.5) << "step " << i;
            }
        }
        EXPECT_EQ(found, 1) << "step " << i;
    }
    if (width == 0) {
        EXPECT_EQ(pixels, drawReference(line, 1)) << "width 0 draws like width 1";
    }
}

TEST_P(WideLineTest, CoversTheThinLineAndBothEndsWhicheverWayItIsDrawn) {
    const auto& [line, width] = GetParam();
    const PixelSet pixels = drawReference(line, width);
    if (line.x0 == line.x1 && line.y0 == line.y1) {
        // A round dot, as the system's GDI draws it: width 2 a square on the pixel's upper-left
        // corner, width 5 a square without its corners centred on the pixel.
        const int x = centre + line.x0, y = centre + line.y0;
        PixelSet dot;
        if (width == 2) {
            dot = {{x - 1, y - 1}, {x, y - 1}, {x - 1, y}, {x, y}};
        } else {
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (std::abs(dx) + std::abs(dy) < 4) {
                        dot.insert({x + dx, y + dy});
                    }
                }
            }
        }
        EXPECT_EQ(pixels, dot);
        return;
    }
    for (const Pixel& p : drawReference(line, 1)) {
        EXPECT_TRUE(pixels.count(p)) << "thin pixel " << p.first << "," << p.second;
    }
    EXPECT_TRUE(pixels.count({centre + line.x1, centre + line.y1})) << "the end pixel is drawn";
    // The band and the two dots do not depend on the direction the line is drawn in.
    EXPECT_EQ(drawReference({line.name, line.x1, line.y1, line.x0, line.y0}, width), pixels);
}

// Small wide lines whose pixels were taken from the system's GDI: a 45-degree line of width 2 (four
// pixels a row, the end dot on the end pixel's upper-left corner), a shallow line of width 3 (a band
// of unequal sides) and a width-5 line along a 3:4 slope, where the half-width vector (2, 1.5) lies
// exactly on the rounding boundaries.
TEST(WideLinePictures, MatchTheSystemsPixels) {
    struct Picture {
        int width, x0, y0, x1, y1;
        std::vector<std::string> rows;  // from (0, 0); '#' drawn
    };
    const Picture pictures[] = {
        {2,
         4,
         4,
         9,
         9,
         {"", "", "", "...##", "...###", "...####", "....####", ".....####", "......####", ".......###"}},
        {3,
         3,
         5,
         11,
         7,
         {"", "", "", "", "...#####", "..##########", "...#########", ".......######", "...........#"}},
        {5,
         5,
         4,
         11,
         12,
         {"", "", "....###", "...######", "...#######", "...########", "...########", "....########",
          ".....########", "......########", "......########", ".......#######", "........######",
          ".........#####", "..........###"}},
    };
    Surface surface(16, 16);
    for (const Picture& picture : pictures) {
        PixelSet expected;
        for (std::size_t y = 0; y < picture.rows.size(); ++y) {
            for (std::size_t x = 0; x < picture.rows[y].size(); ++x) {
                if (picture.rows[y][x] == '#') {
                    expected.insert({static_cast<int>(x), static_cast<int>(y)});
                }
            }
        }
        EXPECT_EQ(drawOn(surface, picture.x0, picture.y0, picture.x1, picture.y1, picture.width), expected)
            << "width " << picture.width << " from " << picture.x0 << "," << picture.y0;
    }
}

TEST_P(ClippedLineTest, KeepsExactlyTheVisiblePixelsOfTheWholeLine) {
    const auto& [line, width] = GetParam();
    const PixelSet whole = drawReference(line, width);
    // Small windows onto the reference picture, cutting the line at different places.
    struct Window {
        int left, top, width, height;
    };
    const Window windows[] = {{centre - 12, centre - 9, 17, 13},
                              {0, 0, centre, centre},
                              {centre + 3, centre - 40, 40, 90},
                              {centre - 7, centre + 20, 7, 30},
                              {centre, centre, 1, 1}};
    for (const Window& window : windows) {
        Surface small(window.width, window.height);
        const PixelSet visible = drawOn(small, centre + line.x0 - window.left, centre + line.y0 - window.top,
                                        centre + line.x1 - window.left, centre + line.y1 - window.top, width);
        PixelSet expected;
        for (const auto& [x, y] : whole) {
            if (x >= window.left && x < window.left + window.width && y >= window.top &&
                y < window.top + window.height) {
                expected.insert({x - window.left, y - window.top});
            }
        }
        EXPECT_EQ(visible, expected) << "window at " << window.left << "," << window.top;
    }
}

std::string parameterName(const ::testing::TestParamInfo<LineParameters>& parameter) {
    return std::get<0>(parameter.param).name + "Width" + std::to_string(std::get<1>(parameter.param));
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinLineTest,
                         ::testing::Combine(::testing::ValuesIn(lineCases), ::testing::Values(0, 1)),
                         parameterName);
INSTANTIATE_TEST_SUITE_P(Cases, WideLineTest,
                         ::testing::Combine(::testing::ValuesIn(lineCases), ::testing::Values(2, 5)),
                         parameterName);
INSTANTIATE_TEST_SUITE_P(Cases, ClippedLineTest,
                         ::testing::Combine(::testing::ValuesIn(lineCases), ::testing::ValuesIn(widths)),
                         parameterName);

// Lines reaching the ends of the int range are exact and cost only what the surface shows.
TEST(LineExtremes, LinesAcrossTheWholeIntRangeDrawTheirVisiblePixelsExactly) {
    for (const int width : widths) {
        Surface surface(64, 48);
        // The main diagonal through the origin.
        PixelSet diagonal = drawOn(surface, INT_MIN, INT_MIN, INT_MAX, INT_MAX, width);
        for (int i = 0; i < 48; ++i) {
            EXPECT_TRUE(diagonal.count({i, i})) << "width " << width << " pixel " << i;
        }
        if (width <= 1) {
            EXPECT_EQ(diagonal.size(), 48u);
        }
        // Rising by one row across 2^32 - 1 columns: the step falls exactly at the middle, x = -0.5,
        // so every visible pixel of the one-pixel line is on row 1.
        const PixelSet flat = drawOn(surface, INT_MIN, 0, INT_MAX, 1, width);
        if (width <= 1) {
            PixelSet row;
            for (int x = 0; x < 64; ++x) {
                row.insert({x, 1});
            }
            EXPECT_EQ(flat, row);
        } else {
            EXPECT_FALSE(flat.empty());
        }
        // Far off the surface in every direction, and ending just outside it.
        EXPECT_TRUE(drawOn(surface, INT_MIN, INT_MIN, INT_MIN, INT_MAX, width).empty());
        EXPECT_TRUE(drawOn(surface, -1000, 5000, 90000, 4000, width).empty());
        EXPECT_TRUE(drawOn(surface, INT_MAX, INT_MAX, 70, 49 + width, width).empty());
    }
}

TEST(LineExtremes, ChainedSegmentsFollowTheCurrentPosition) {
    SurfaceContext context(40, 40);
    POINT previous{-1, -1};
    MoveToEx(context.hdc, 2, 3, &previous);
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    LineTo(context.hdc, 10, 3);
    LineTo(context.hdc, 10, 9);
    POINT position{};
    ASSERT_TRUE(GetCurrentPositionEx(context.hdc, &position));
    EXPECT_EQ(position.x, 10);
    EXPECT_EQ(position.y, 9);
    // The joint (10, 3) is drawn once, by the second segment; (10, 9) is not drawn.
    const PixelSet pixels = pixelsOtherThan(context.surface, white);
    EXPECT_EQ(pixels.size(), 8u + 6u);
    EXPECT_TRUE(pixels.count({10, 3}));
    EXPECT_FALSE(pixels.count({10, 9}));
}

}  // namespace
}  // namespace modlab::gdi::testing
