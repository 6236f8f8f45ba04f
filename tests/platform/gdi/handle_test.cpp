// The handle table through the Win32 calls: counting, selection, stale and forged handles, and the
// default state of every new device context.
#include <cstdint>
#include <cstring>

#include "gdi/handle_table.h"
#include "surface_fixture.h"
#include "win32.h"

namespace modlab::gdi::testing {
namespace {

// Also the colour a Surface has when it is created without a fill colour, which the checks for
// untouched pixels below rely on.
constexpr Color white = 0xFFFFFF;
// Colours are laid out as 0x00BBGGRR, so red is the low byte.
constexpr Color red = 0x0000FF;

// Turns a plain integer into a handle value. The result refers to nothing, so the table has to
// reject it by its value and must not follow it as a pointer.
HGDIOBJ forged(std::uintptr_t value) {
    return reinterpret_cast<HGDIOBJ>(value);
}

// The counts are shared by the whole process and other tests may leave objects alive, so every
// check is relative to the values read at the start.
TEST(Handles, CreateSelectDeleteCyclesLeaveTheCountsWhereTheyStarted) {
    const std::size_t objectsBefore = liveObjectCount();
    const std::size_t contextsBefore = liveDeviceContextCount();
    Surface surface(10, 10);
    LOGFONTA description{};
    description.lfHeight = 14;
    std::strcpy(description.lfFaceName, "Arial Bold");
    for (int i = 0; i < 200; ++i) {
        const HDC hdc = createDeviceContext(surface);
        const HPEN pen = CreatePen(PS_SOLID, i % 6, red);
        const HFONT font = CreateFontIndirectA(&description);
        // Two more objects are the pen and the font; the stock brush selected below adds nothing.
        EXPECT_EQ(liveObjectCount(), objectsBefore + 2);
        EXPECT_EQ(liveDeviceContextCount(), contextsBefore + 1);
        SelectObject(hdc, pen);
        SelectObject(hdc, font);
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        // Pen and font are deleted while the context still has them selected. Both calls must
        // succeed, and nothing may remain counted once the context is gone too.
        EXPECT_TRUE(DeleteObject(pen));
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_TRUE(deleteDeviceContext(hdc));
    }
    EXPECT_EQ(liveObjectCount(), objectsBefore);
    EXPECT_EQ(liveDeviceContextCount(), contextsBefore);
}

// A context holds one pen, one brush and one font at a time, and SelectObject replaces only the
// one of the same kind. That is why selecting the brush gives back the default brush and not the
// pen chosen just before.
TEST(Handles, SelectObjectReturnsThePreviousObjectOfItsKind) {
    SurfaceContext context(4, 4);
    const HPEN pen = CreatePen(PS_SOLID, 2, red);
    EXPECT_EQ(SelectObject(context.hdc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(context.hdc, GetStockObject(WHITE_PEN)), pen);
    EXPECT_EQ(SelectObject(context.hdc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));
    // Getting the same font back shows that SYSTEM_FONT is the one a new context starts with.
    EXPECT_EQ(SelectObject(context.hdc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(context.hdc, context.hdc), nullptr) << "a context is not an object";
    EXPECT_EQ(GetStockObject(12345), nullptr);
    DeleteObject(pen);
}

TEST(Handles, DeletingASelectedPenKeepsDrawingWithIt) {
    SurfaceContext context(20, 20);
    const HPEN pen = CreatePen(PS_SOLID, 5, red);
    SelectObject(context.hdc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(context.hdc, 2, 10, nullptr);
    LineTo(context.hdc, 18, 10);
    // A five-pixel pen on row 10 covers rows 8 to 12, so row 13 keeps the background. Column 10 is
    // far enough from both ends of the line for the shape of the caps not to matter.
    EXPECT_EQ(context.surface.pixel(10, 8), red);
    EXPECT_EQ(context.surface.pixel(10, 12), red);
    EXPECT_EQ(context.surface.pixel(10, 13), white);
    // The stale handle is what SelectObject gives back; it can no longer be selected or deleted.
    EXPECT_EQ(SelectObject(context.hdc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(context.hdc, pen), nullptr);
    EXPECT_FALSE(DeleteObject(pen));
}

TEST(Handles, DeletedReusedAndForgedHandlesAreRecognised) {
    SurfaceContext context(20, 20);
    const HPEN deleted = CreatePen(PS_SOLID, 1, red);
    EXPECT_TRUE(DeleteObject(deleted));
    EXPECT_FALSE(DeleteObject(deleted)) << "double delete";
    const HPEN reused = CreatePen(PS_SOLID, 1, 0x00FF00);  // may take the deleted one's slot
    // Even if the slot is taken again, the handle value must differ; otherwise the stale handle
    // would select or delete the new pen.
    EXPECT_NE(reused, deleted);
    EXPECT_EQ(SelectObject(context.hdc, deleted), nullptr);
    // The last value is the address of a real object that is not a handle, so being readable
    // memory proves nothing.
    for (const HGDIOBJ bad : {HGDIOBJ{nullptr}, forged(1), forged(0x1234), forged(~std::uintptr_t{0}),
                              static_cast<HGDIOBJ>(&context)}) {
        EXPECT_EQ(SelectObject(context.hdc, bad), nullptr);
        EXPECT_FALSE(DeleteObject(bad));
    }
    EXPECT_FALSE(DeleteObject(context.hdc)) << "contexts end with deleteDeviceContext";
    // Nothing changed: the default black pen still draws.
    MoveToEx(context.hdc, 0, 0, nullptr);
    LineTo(context.hdc, 3, 0);
    EXPECT_EQ(context.surface.pixel(1, 0), 0x000000u);
    EXPECT_TRUE(DeleteObject(reused));
}

// A program that creates and deletes a pen at every step of an hour-long sweep: the table keeps one
// slot for it, in both layouts (WebAssembly's has 255 generations), and a deleted handle stays refused
// until its slot has gone through every generation.
TEST(Handles, CreateDeleteCyclesKeepTheTableSmallInEitherLayout) {
    for (const std::size_t pointerBytes : {std::size_t{4}, std::size_t{8}}) {
        SCOPED_TRACE(pointerBytes);
        const HandleLayout layout = HandleLayout::forPointerBytes(pointerBytes);
        HandleTable table(layout);
        const std::uint32_t generations = layout.maxGeneration;
        void* const first = table.insert(PenObject{red, 1});
        ASSERT_TRUE(table.erase(first));
        for (int cycle = 1; cycle < 100'000; ++cycle) {
            void* const handle = table.insert(PenObject{red, 1});
            ASSERT_NE(handle, nullptr) << cycle;
            if (static_cast<std::uint32_t>(cycle) % generations != 0) {
                EXPECT_EQ(table.find(first), nullptr) << cycle;
            }
            ASSERT_TRUE(table.erase(handle));
        }
        EXPECT_EQ(table.slots(), 1u);
        EXPECT_EQ(table.liveObjects(), 0u);
    }
}

TEST(Handles, StockObjectsAreNeverDeletedOrCounted) {
    const std::size_t before = liveObjectCount();
    for (const int index : {WHITE_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, SYSTEM_FONT}) {
        const HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(GetStockObject(index), stock);
        // Deleting a stock object reports success but does nothing: the same index still yields
        // the same handle afterwards, and the count stays put.
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetStockObject(index), stock);
    }
    EXPECT_EQ(liveObjectCount(), before);
    SurfaceContext context(4, 1);
    EXPECT_EQ(SelectObject(context.hdc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(brushColor(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), white);
    EXPECT_EQ(brushColor(nullptr), white);
}

// The first round changes position, drawing mode, alignment, text colour, pen and brush; the
// second must find the defaults again, even if its context takes over the place of the first.
TEST(DeviceContexts, StartInTheDefaultStateWhateverTheLastOneDid) {
    Surface surface(8, 8);
    for (int round = 0; round < 2; ++round) {
        const HDC hdc = createDeviceContext(surface);
        // Starts at -1 so that the zeros checked below must have been written by the call.
        POINT position{-1, -1};
        ASSERT_TRUE(GetCurrentPositionEx(hdc, &position));
        EXPECT_EQ(position.x, 0);
        EXPECT_EQ(position.y, 0);
        // The setters return the previous value, so one call both checks the default and dirties
        // the state for the next round.
        EXPECT_EQ(SetROP2(hdc, R2_NOTXORPEN), R2_COPYPEN);
        EXPECT_EQ(SetTextAlign(hdc, TA_RIGHT | TA_BOTTOM), UINT{TA_LEFT | TA_TOP});
        EXPECT_EQ(SetTextColor(hdc, red), 0x000000u);
        EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
        EXPECT_EQ(SelectObject(hdc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));
        MoveToEx(hdc, 5, 5, nullptr);
        EXPECT_TRUE(deleteDeviceContext(hdc));
        EXPECT_FALSE(deleteDeviceContext(hdc));
    }
}

TEST(DeviceContexts, CallsOnADeletedContextFailWithoutEffect) {
    Surface surface(8, 8);
    const HDC hdc = createDeviceContext(surface);
    deleteDeviceContext(hdc);
    POINT point{};
    TEXTMETRICA metrics{};
    EXPECT_FALSE(MoveToEx(hdc, 1, 1, &point));
    EXPECT_FALSE(LineTo(hdc, 5, 5));
    EXPECT_FALSE(Ellipse(hdc, 0, 0, 8, 8));
    EXPECT_FALSE(TextOutA(hdc, 0, 0, "x", 1));
    EXPECT_FALSE(GetCurrentPositionEx(hdc, &point));
    EXPECT_FALSE(GetTextMetricsA(hdc, &metrics));
    // Zero is free to mean failure because no drawing mode has that value; R2_BLACK, the lowest,
    // is 1.
    EXPECT_EQ(SetROP2(hdc, R2_NOTXORPEN), 0);
    EXPECT_EQ(SelectObject(hdc, GetStockObject(BLACK_PEN)), nullptr);
    // The surface belongs to the test and outlives its context, so it can still be examined for
    // stray pixels.
    EXPECT_TRUE(pixelsOtherThan(surface, white).empty());
    EXPECT_EQ(CreatePen(5, 1, red), nullptr) << "only solid pens";
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

}  // namespace
}  // namespace modlab::gdi::testing
