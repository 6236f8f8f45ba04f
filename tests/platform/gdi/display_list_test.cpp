// The display list's rules, one table: what is drawn is kept with the colour the pixels show, a fill or a
// text's cells drop what they cover, a second not-xor drawing cancels the first, a figure drawn again
// replaces its copy, what lies off the surface is not kept, and a copied surface's items come clipped to
// their place.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gdi/control_drawing.h"
#include "surface_fixture.h"
#include "win32.h"

namespace modlab::gdi::testing {
namespace {

constexpr int width = 120, height = 80;
constexpr Color red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, white = 0xFFFFFF;

std::string hex(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", color);
    return text;
}

// One line per item: its kind, coordinates, pen width, shown colour (and brush), clip when not whole.
std::vector<std::string> described(const DisplayList& drawing) {
    std::vector<std::string> lines;
    for (const DrawnItem& item : drawing.items()) {
        const char* kinds[] = {"fill", "line", "ellipse", "text"};
        std::string line = kinds[static_cast<int>(item.kind)];
        if (item.kind == DrawnItem::Kind::Text) {
            line += " '" + item.text + "'";
        }
        for (const int value : {item.x0, item.y0, item.x1, item.y1}) {
            line += " " + std::to_string(value);
        }
        if (item.kind == DrawnItem::Kind::Line || item.kind == DrawnItem::Kind::Ellipse) {
            line += " w" + std::to_string(item.penWidth);
        }
        line += " " + hex(item.color);
        if (item.brush) {
            line += " brush " + hex(*item.brush);
        }
        if (item.clip != TextBox{0, 0, width, height}) {
            line += " clip " + std::to_string(item.clip.left) + "," + std::to_string(item.clip.top) + "," +
                    std::to_string(item.clip.right) + "," + std::to_string(item.clip.bottom);
        }
        lines.push_back(line);
    }
    return lines;
}

void line(HDC hdc, int x0, int y0, int x1, int y1, int penWidth, Color color, int mode = R2_COPYPEN) {
    const HPEN pen = CreatePen(PS_SOLID, penWidth, color);
    const HGDIOBJ previous = SelectObject(hdc, pen);
    SetROP2(hdc, mode);
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
    SetROP2(hdc, R2_COPYPEN);
    SelectObject(hdc, previous);
    DeleteObject(pen);
}

void text(HDC hdc, int x, int y, const char* string) {
    TextOutA(hdc, x, y, string, static_cast<int>(std::strlen(string)));
}

struct Case {
    const char* name;
    std::function<void(Surface&, HDC)> draw;
    std::vector<std::string> expected;
};

const std::string background = "fill 0 0 120 80 ffffff";

TEST(DisplayListTest, KeepsWhatThePixelsShow) {
    const std::vector<Case> cases = {
        {"drawn: lines, an ellipse with its brush, in order",
         [](Surface&, HDC hdc) {
             line(hdc, 10, 10, 60, 10, 1, red);
             line(hdc, 10, 20, 60, 40, 3, blue);
             Ellipse(hdc, 70, 10, 90, 30);
         },
         {background, "line 10 10 60 10 w1 0000ff", "line 10 20 60 40 w3 ff0000",
          "ellipse 70 10 90 30 w1 000000 brush ffffff"}},
        {"overdrawn by a fill: what lies wholly inside goes, what reaches out stays",
         [](Surface& surface, HDC hdc) {
             line(hdc, 10, 10, 30, 10, 1, red);
             line(hdc, 10, 50, 100, 50, 1, red);
             fillRect(surface, 0, 0, 60, 60, green);
         },
         {background, "line 10 50 100 50 w1 0000ff", "fill 0 0 60 60 00ff00"}},
        {"erased by a fill of the whole surface",
         [](Surface& surface, HDC hdc) {
             line(hdc, 10, 10, 30, 10, 2, red);
             text(hdc, 5, 40, "gone");
             surface.fill(white);
         },
         {background}},
        {"a text rewritten in place replaces the old one and what its cells cover",
         [](Surface&, HDC hdc) {
             line(hdc, 12, 14, 16, 14, 1, red);
             text(hdc, 10, 10, "m = 1.20");
             text(hdc, 10, 10, "m = 1.25");
         },
         {background, "fill 10 10 66 26 ffffff", "text 'm = 1.25' 10 23 66 26 000000"}},
        {"cancelled by a second not-xor drawing, pen colour over white, both directions kept apart",
         [](Surface&, HDC hdc) {
             line(hdc, 10, 10, 60, 30, 2, red, R2_NOTXORPEN);
             line(hdc, 20, 60, 80, 60, 1, blue, R2_NOTXORPEN);
             line(hdc, 10, 10, 60, 30, 2, red, R2_NOTXORPEN);
         },
         {background, "line 20 60 80 60 w1 ff0000"}},
        {"a not-xor line along another shows their mixture; across others it keeps its colour",
         [](Surface&, HDC hdc) {
             line(hdc, 10, 20, 110, 20, 1, green);
             line(hdc, 10, 20, 110, 20, 1, blue, R2_NOTXORPEN);
             line(hdc, 50, 5, 50, 70, 1, blue, R2_NOTXORPEN);
         },
         // Over green, NOT (blue XOR green) is red.
         {background, "line 10 20 110 20 w1 00ff00", "line 10 20 110 20 w1 0000ff",
          "line 50 5 50 70 w1 ff0000"}},
        {"a figure drawn again in copy mode replaces its copy",
         [](Surface&, HDC hdc) {
             line(hdc, 10, 10, 60, 10, 1, red);
             line(hdc, 10, 5, 10, 50, 1, blue);
             line(hdc, 10, 10, 60, 10, 1, red);
         },
         {background, "line 10 5 10 50 w1 ff0000", "line 10 10 60 10 w1 0000ff"}},
        {"clipped as drawn: wholly off the surface is not kept, partly off is",
         [](Surface&, HDC hdc) {
             line(hdc, -50, -10, -5, -40, 4, red);
             line(hdc, -50, 40, 200, 40, 1, red);
             Ellipse(hdc, 200, 200, 260, 240);
         },
         {background, "line -50 40 200 40 w1 0000ff"}},
        {"a copied surface's items come moved and clipped to their place, over what was there",
         [](Surface& surface, HDC hdc) {
             line(hdc, 30, 20, 40, 25, 1, red);
             Surface dialog(40, 30);
             dialog.drawing().startRecording(40, 30, green);
             const HDC inDialog = createDeviceContext(dialog);
             line(inDialog, 5, 5, 80, 5, 1, blue);
             deleteDeviceContext(inDialog);
             copyOnto(dialog, surface, 20, 10);
         },
         {background, "fill 20 10 60 40 00ff00 clip 20,10,60,40",
          "line 25 15 100 15 w1 ff0000 clip 20,10,60,40"}},
        {"a copied item whose clip lies off the surface is not kept, though its line reaches onto it",
         [](Surface& surface, HDC) {
             Surface control(10, 10);
             control.drawing().startRecording(10, 10, green);
             const HDC inControl = createDeviceContext(control);
             line(inControl, 2, 2, 100, 100, 1, blue);
             deleteDeviceContext(inControl);
             Surface dialog(40, 30);
             dialog.drawing().startRecording(40, 30, white);
             copyOnto(control, dialog, 0, 0);
             copyOnto(dialog, surface, -10, -10);
         },
         {background, "fill -10 -10 30 20 ffffff clip 0,0,30,20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceContext context(width, height);
        context.surface.drawing().startRecording(width, height, white);
        c.draw(context.surface, context.hdc);
        EXPECT_EQ(described(context.surface.drawing()), c.expected);
    }
}

// A writer's groups: a line joins the earlier line of its pen past items apart from it, never past one
// it touches, so that the order of what overlaps stays as drawn.
TEST(DisplayListTest, GroupsLinesOfOnePenOnlyPastWhatTheyCannotTouch) {
    SurfaceContext context(width, height);
    context.surface.drawing().startRecording(width, height, white);
    line(context.hdc, 10, 10, 50, 10, 1, red);   // 1
    line(context.hdc, 10, 40, 50, 40, 1, blue);  // 2, apart from the red lines
    line(context.hdc, 60, 10, 90, 10, 1, red);   // 3, joins 1 past 2
    line(context.hdc, 70, 0, 70, 60, 1, blue);   // 4, across 3 (drawn before it still): joins 2
    line(context.hdc, 60, 30, 100, 30, 1, red);  // 5, across 4: stays after it
    const std::vector<std::vector<std::size_t>> expected = {{0}, {1, 3}, {2, 4}, {5}};
    EXPECT_EQ(drawingGroups(context.surface.drawing().items()), expected);
}

TEST(DisplayListTest, RecordsNothingUntilStarted) {
    SurfaceContext context(width, height);
    line(context.hdc, 10, 10, 60, 10, 1, red);
    text(context.hdc, 10, 30, "text");
    EXPECT_TRUE(context.surface.drawing().items().empty());
}

// A long run of figures drawn again and again over the same places stays as long as what shows.
TEST(DisplayListTest, StaysBoundedByWhatShows) {
    SurfaceContext context(width, height);
    context.surface.drawing().startRecording(width, height, white);
    for (int pass = 0; pass < 50; ++pass) {
        for (int x = 0; x < 100; ++x) {
            line(context.hdc, x, 10, x + 1, 10 + (x + pass) % 7, 1, red);
            line(context.hdc, x, 50, x, 60, 1, blue, R2_NOTXORPEN);
            line(context.hdc, x, 50, x, 60, 1, blue, R2_NOTXORPEN);
        }
    }
    EXPECT_LE(context.surface.drawing().items().size(), 1u + 100u * 7u);
}

}  // namespace
}  // namespace modlab::gdi::testing
