// The raster operations: each primitive touches each of its pixels once, so any figure drawn twice in
// R2_NOTXORPEN restores every pixel, and the first drawing on white shows the pen's own colour.
#include <random>
#include <vector>

#include "surface_fixture.h"
#include "win32.h"

namespace modlab::gdi::testing {
namespace {

constexpr int side = 96;

// A random figure: a line or an ellipse with a random pen, often reaching past the surface's edges.
struct Figure {
    bool isEllipse;
    int a, b, c, d;  // line ends, or the ellipse's box
    int penWidth;
    Color penColor;
    bool hollow;
};

std::vector<Figure> randomFigures(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> coordinate(-side / 2, side + side / 2);
    std::uniform_int_distribution<int> widthChoice(0, 3);
    std::uniform_int_distribution<Color> colour(0, 0xFFFFFE);
    const int penWidths[] = {0, 1, 2, 5};
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        figures.push_back({i % 3 == 2, coordinate(random), coordinate(random), coordinate(random),
                           coordinate(random), penWidths[widthChoice(random)], colour(random), i % 2 == 0});
    }
    return figures;
}

void draw(HDC hdc, const Figure& figure) {
    const HPEN pen = CreatePen(PS_SOLID, figure.penWidth, figure.penColor);
    SelectObject(hdc, pen);
    SelectObject(hdc, GetStockObject(figure.hollow ? NULL_BRUSH : WHITE_BRUSH));
    if (figure.isEllipse) {
        Ellipse(hdc, figure.a, figure.b, figure.c, figure.d);
    } else {
        MoveToEx(hdc, figure.a, figure.b, nullptr);
        LineTo(hdc, figure.c, figure.d);
    }
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(NotXorPen, EveryFigureDrawnTwiceRestoresARandomBackground) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<Color> colour(0, 0xFFFFFF);
    SurfaceContext context(side, side);
    for (Color& pixel : context.surface.pixels()) {
        pixel = colour(random);
    }
    const std::vector<Color> background = context.surface.pixels();
    SetROP2(context.hdc, R2_NOTXORPEN);
    for (const Figure& figure : randomFigures(random, 300)) {
        draw(context.hdc, figure);
        draw(context.hdc, figure);
        ASSERT_EQ(context.surface.pixels(), background)
            << (figure.isEllipse ? "ellipse " : "line ") << figure.a << "," << figure.b << " " << figure.c
            << "," << figure.d << " width " << figure.penWidth;
    }
}

TEST(NotXorPen, TheFirstDrawingOnWhiteTouchesExactlyWhatCopyingDrawsInThePenColour) {
    std::mt19937 random(7);
    for (const Figure& figure : randomFigures(random, 300)) {
        SurfaceContext copied(side, side);
        draw(copied.hdc, figure);
        SurfaceContext notXored(side, side);
        EXPECT_EQ(SetROP2(notXored.hdc, R2_NOTXORPEN), R2_COPYPEN);
        draw(notXored.hdc, figure);
        ASSERT_EQ(notXored.surface.pixels(), copied.surface.pixels());
        for (const auto& [x, y] : pixelsOtherThan(notXored.surface, 0xFFFFFF)) {
            ASSERT_EQ(notXored.surface.pixel(x, y), figure.penColor);
        }
    }
}

TEST(NotXorPen, ComputesTheComplementOfPenXorPixel) {
    SurfaceContext context(4, 1, 0x123456);
    SetROP2(context.hdc, R2_NOTXORPEN);
    const HPEN pen = CreatePen(PS_SOLID, 1, 0xFF00FF);
    SelectObject(context.hdc, pen);
    MoveToEx(context.hdc, 0, 0, nullptr);
    LineTo(context.hdc, 2, 0);
    EXPECT_EQ(context.surface.pixel(0, 0), ~(0xFF00FFu ^ 0x123456u) & 0xFFFFFFu);
    EXPECT_EQ(context.surface.pixel(2, 0), 0x123456u);
    // Modes other than copy and not-xor are refused and leave the mode as it was.
    EXPECT_EQ(SetROP2(context.hdc, 7), 0);
    EXPECT_EQ(SetROP2(context.hdc, R2_COPYPEN), R2_NOTXORPEN);
    DeleteObject(pen);
}

}  // namespace
}  // namespace modlab::gdi::testing
