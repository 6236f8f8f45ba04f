// Painting: fresh default-state contexts from GetDC and BeginPaint, erasing with the class brush,
// invalidation, and presenting through the backend.
#include "gdi/gdi.h"
#include "recording_window.h"
#include "user/user.h"

namespace modlab::user::testing {
namespace {

using PaintTest = RecordingWindowTest;

// Blackens pixels 0 to 3 in both directions, since LineTo leaves out its end point. It selects no
// pen and so relies on a fresh context starting with the black one.
void drawBlackBlock(HWND window) {
    HDC hdc = GetDC(window);
    for (int y = 0; y < 4; ++y) {
        MoveToEx(hdc, 0, y, nullptr);
        LineTo(hdc, 4, y);
    }
    ReleaseDC(window, hdc);
}

TEST_F(PaintTest, EveryContextStartsInTheDefaultState) {
    HWND window = createWindow();
    HDC first = GetDC(window);
    // The first context is moved away from its defaults before release, so state carried over into
    // a later context would show up below.
    SetROP2(first, R2_NOTXORPEN);
    SetTextAlign(first, TA_RIGHT | TA_BOTTOM);
    SelectObject(first, GetStockObject(WHITE_PEN));
    MoveToEx(first, 40, 50, nullptr);
    EXPECT_EQ(ReleaseDC(window, first), 1);

    PAINTSTRUCT paint;
    // Both contexts are obtained before the loop body runs, so changes made through the first must
    // not reach the second.
    for (HDC hdc : {GetDC(window), BeginPaint(window, &paint)}) {
        ASSERT_NE(hdc, nullptr);
        POINT position{-1, -1};
        GetCurrentPositionEx(hdc, &position);
        EXPECT_EQ(position.x, 0);
        EXPECT_EQ(position.y, 0);
        // The setters return the previous value, so each call reads the default while changing it.
        EXPECT_EQ(SetROP2(hdc, R2_COPYPEN), R2_COPYPEN);
        EXPECT_EQ(SetTextAlign(hdc, TA_LEFT), static_cast<UINT>(TA_LEFT | TA_TOP));
        EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    }
    EndPaint(window, &paint);
}

TEST_F(PaintTest, ReleasingAContextPresentsTheWindowSurface) {
    HWND window = createWindow();
    EXPECT_EQ(host->presentedSurface(), nullptr);
    drawBlackBlock(window);
    ASSERT_EQ(host->presentedSurface(), user::windowSurface(window));
    EXPECT_EQ(host->presentedSurface()->pixel(3, 3), 0x000000u);
    EXPECT_EQ(ReleaseDC(window, GetDC(nullptr)), 0);  // not one of its contexts
}

TEST_F(PaintTest, BeginPaintErasesTheUpdateAreaWithTheClassBrushAndValidates) {
    HWND window = createWindow();
    ShowWindow(window, SW_SHOW);
    // Gets the first paint out of the way. Otherwise the whole client area would still be invalid
    // and rcPaint would not be just the part set below.
    UpdateWindow(window);
    drawBlackBlock(window);
    RECT part{2, 2, 10, 10};
    InvalidateRect(window, &part, TRUE);

    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    // FALSE means the erasing is already done, here with the white class brush.
    EXPECT_EQ(paint.fErase, FALSE);
    EXPECT_EQ(paint.rcPaint.left, 2);
    EXPECT_EQ(paint.rcPaint.right, 10);
    const gdi::Surface& surface = *user::windowSurface(window);
    // The block covers 0 to 3 and the update area starts at 2, so (1, 1) stays black while (2, 2)
    // and (3, 3) turn white.
    EXPECT_EQ(surface.pixel(1, 1), 0x000000u);  // outside the update area
    EXPECT_EQ(surface.pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(surface.pixel(3, 3), 0xFFFFFFu);
    EndPaint(window, &paint);

    MSG msg;
    // A WM_PAINT would keep coming back while any area was invalid, so an empty queue shows that
    // BeginPaint validated it.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(PaintTest, WithoutAClassBrushTheProgramIsToldToErase) {
    // With no brush, default processing cannot erase, so fErase stays TRUE and the black pixel
    // survives.
    HWND window = createWindow(nullptr);
    drawBlackBlock(window);
    InvalidateRect(window, nullptr, TRUE);
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EXPECT_EQ(paint.fErase, TRUE);
    EXPECT_EQ(paint.rcPaint.right, 984);
    EXPECT_EQ(paint.rcPaint.bottom, 661);
    EXPECT_EQ(user::windowSurface(window)->pixel(0, 0), 0x000000u);
    EndPaint(window, &paint);
}

TEST_F(PaintTest, InvalidationOutsideTheClientAreaOrWithoutEraseDoesNotErase) {
    HWND window = createWindow();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    drawBlackBlock(window);
    RECT outside{2000, 2000, 3000, 3000};
    // Clipped to the client area this rectangle is empty, so no paint falls due.
    InvalidateRect(window, &outside, TRUE);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

    // This does make a paint due, but without the erase flag the block must outlast it despite the
    // white class brush.
    InvalidateRect(window, nullptr, FALSE);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&msg);
    EXPECT_EQ(user::windowSurface(window)->pixel(0, 0), 0x000000u);
}

TEST_F(PaintTest, UnhandledPaintIsValidatedByDefaultProcessing) {
    // DefWindowProcA is the window procedure itself here, so nothing else could validate the area.
    HWND window = createWindow(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), DefWindowProcA);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
}  // namespace modlab::user::testing
