// Windows: creation and its first messages, resizing, minimising and restoring, destruction, keyboard
// routing to the focus window, child windows, and handles that are not windows.
#include <deque>
#include <functional>
#include <utility>

#include "gdi/gdi.h"
#include "recording_window.h"
#include "user/user.h"
#include "user/window.h"

namespace modlab::user::testing {
namespace {

using WindowTest = RecordingWindowTest;

// Copies the matches in arrival order. The shared recorded list still holds the creation messages
// unless a test clears it first, so the counts depend on where the test calls recorded.clear().
std::vector<Recorded> recordedOf(UINT message) {
    std::vector<Recorded> found;
    for (const Recorded& r : recorded) {
        if (r.message == message) {
            found.push_back(r);
        }
    }
    return found;
}

TEST_F(WindowTest, CreationSendsCreateThenSizeWithTheClientAreaTheFrameLeaves) {
    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    // No message has been fetched yet, so both messages must have gone straight to the procedure
    // during creation, not through the queue.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(recorded[1].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(recorded[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // WM_SIZE packs the client width into the low word and the height into the high word.
    // GetClientRect has to report the same 984 by 661, because its left and top are zero.
    EXPECT_EQ(LOWORD(recorded[1].lParam), 984);
    EXPECT_EQ(HIWORD(recorded[1].lParam), 661);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 984);
    EXPECT_EQ(client.bottom, 661);
    EXPECT_EQ(host->windowsCreated(), 1);
    EXPECT_EQ(user::mainWindow(), window);
}

TEST_F(WindowTest, NothingPaintsBeforeTheWindowIsShownAndUpdateWindowPaintsAtOnce) {
    HWND window = createWindow();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    // UpdateWindow calls the procedure directly, so WM_PAINT is already recorded although no
    // message loop has run.
    EXPECT_EQ(recordedMessages().back(), static_cast<UINT>(WM_PAINT));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // validated: no second paint
}

TEST_F(WindowTest, MinimiseSizesToZeroAndRestoreRepaintsAtTheRealSize) {
    HWND window = createWindow();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // The host calls down to requestClose only script events for later. They take effect in time
    // order once runLoop runs.
    host->minimize(10);
    // Time 15 lies between the minimise at 10 and the restore at 20, so this sees the surface
    // while the window is minimised.
    host->at(15, [&] { EXPECT_EQ(user::windowSurface(window)->width(), 0); });
    host->restore(20);
    host->resize(30, 500, 300);
    host->requestClose(40);
    // Drops what creation and the first paint recorded, so the expected list starts with the
    // minimise.
    recorded.clear();
    EXPECT_EQ(runLoop(), 0);

    // Minimising gives a WM_SIZE with no paint after it. Restore and resize each give WM_SIZE then
    // WM_PAINT, and the close request ends in WM_CLOSE and WM_DESTROY.
    std::vector<UINT> expected{WM_SIZE, WM_SIZE, WM_PAINT, WM_SIZE, WM_PAINT, WM_CLOSE, WM_DESTROY};
    EXPECT_EQ(recordedMessages(), expected);
    auto sizes = recordedOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_EQ(sizes[0].lParam, 0);
    EXPECT_EQ(sizes[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(sizes[1].lParam, MAKELPARAM(984, 661));
    // The host's 500 by 300 arrives unchanged, so resize takes the client size and no frame is
    // subtracted.
    EXPECT_EQ(sizes[2].lParam, MAKELPARAM(500, 300));
}

TEST_F(WindowTest, ShowWindowMinimisedGoesThroughTheBackend) {
    HWND window = createWindow();
    ShowWindow(window, SW_SHOWMINIMIZED);
    MSG msg;
    // Peeking lets pending backend events be handled before the last message is read, and
    // PM_NOREMOVE leaves anything queued for the second peek.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(recorded.back().message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(recorded.back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // a minimised window does not paint
}

TEST_F(WindowTest, DestroyWindowSendsDestroyAndReleasesEverything) {
    // Taken before the window exists, so the later comparison shows that the context from GetDC is
    // gone without assuming a count of zero.
    std::size_t contextsBefore = gdi::liveDeviceContextCount();
    HWND window = createWindow();
    SetTimer(window, 1, 10, nullptr);
    GetDC(window);  // never released by the program
    PostMessageA(window, WM_COMMAND, 0, 0);
    EXPECT_EQ(DestroyWindow(window), TRUE);
    EXPECT_EQ(recordedMessages().back(), static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(user::liveWindowCount(), 0u);
    EXPECT_EQ(gdi::liveDeviceContextCount(), contextsBefore);
    EXPECT_EQ(user::mainWindow(), nullptr);
    // Its posted message and its timer went with it; only the quit from WM_DESTROY is left.
    MSG msg;
    // GetMessageA returns FALSE only for WM_QUIT, and posted messages come out ahead of it. A
    // surviving WM_COMMAND would therefore be fetched here first and give a nonzero result.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DestroyWindow(window), FALSE);
}

// The window disappears while the dispatch of its own message is still on the stack, so
// dispatching must not touch the window's state once the procedure returns. A single WM_DESTROY
// shows that destruction does not run twice.
TEST_F(WindowTest, WindowProcedureMayDestroyItsWindowWhileHandlingAMessage) {
    HWND window = createWindow();
    host->requestClose(5);  // DefWindowProcA destroys the window inside the WM_CLOSE dispatch
    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(user::liveWindowCount(), 0u);
    EXPECT_EQ(recordedOf(WM_DESTROY).size(), 1u);
    EXPECT_EQ(recordedOf(WM_DESTROY)[0].hwnd, window);
}

TEST_F(WindowTest, KeysGoToTheFocusWindowWithTheRepeatBitAndNotToDisabledWindows) {
    HWND window = createWindow();
    // For a WS_CHILD window the menu argument carries the child's id, here 5. The child uses the
    // same class as its parent, so both record into one list and only hwnd tells them apart.
    HWND child = CreateWindowExA(0, "Recording", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, window,
                                 reinterpret_cast<HMENU>(std::uintptr_t{5}), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    host->keyDown(1, VK_UP);
    host->keyDown(2, VK_UP, true);
    host->keyUp(3, VK_UP);
    host->at(4, [&] { SetFocus(child); });
    host->pressKey(5, VK_DOWN);
    // With the child disabled, F1 at time 7 is expected at the parent again.
    host->at(6, [&] { user::setWindowEnabled(child, false); });  // also takes the focus away
    host->pressKey(7, VK_F1);
    // Now neither window can take keys, so F2 at time 9 must leave no entry in the expected list.
    host->at(8, [&] { user::setWindowEnabled(window, false); });
    host->pressKey(9, VK_F2);
    host->at(10, [&] { PostQuitMessage(0); });
    recorded.clear();
    runLoop();

    std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> keys;
    for (const Recorded& r : recorded) {
        if (r.message == WM_KEYDOWN || r.message == WM_KEYUP) {
            keys.emplace_back(r.hwnd, r.message, r.wParam, r.lParam);
        }
    }
    using K = std::tuple<HWND, UINT, WPARAM, LPARAM>;
    // The low word of lParam is the repeat count, 1 here. Bit 30 says the key was already down and
    // bit 31 that it is going up, so a repeated press is 1 | (1 << 30) and a release, with both
    // bits set, is 0xC0000001.
    std::vector<K> expected{
        K{window, WM_KEYDOWN, VK_UP, 1},
        K{window, WM_KEYDOWN, VK_UP, 1 | (1 << 30)},
        K{window, WM_KEYUP, VK_UP, static_cast<LPARAM>(0xC0000001u)},
        K{child, WM_KEYDOWN, VK_DOWN, 1},
        K{child, WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC0000001u)},
        K{window, WM_KEYDOWN, VK_F1, 1},
        K{window, WM_KEYUP, VK_F1, static_cast<LPARAM>(0xC0000001u)},
    };
    EXPECT_EQ(keys, expected);
}

// Each F2 that reaches this procedure runs the next of these actions first.
std::deque<std::function<void()>> actionsOnF2;

LRESULT CALLBACK keyboardMovingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_F2 && !actionsOnF2.empty()) {
        const std::function<void()> action = std::move(actionsOnF2.front());
        actionsOnF2.pop_front();
        action();
    }
    return recordingProcedure(hwnd, message, wParam, lParam);
}

// Keys that arrive together, before the program takes the first: each goes to the focus window of the
// moment it is taken, so a key that moves the focus or disables the window redirects the one behind it.
TEST_F(WindowTest, AKeyGoesToTheFocusOfTheMomentItIsTakenNotOfItsArrival) {
    HWND window = createWindow(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), keyboardMovingProcedure);
    HWND child = CreateWindowExA(0, "Recording", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, window,
                                 reinterpret_cast<HMENU>(std::uintptr_t{5}), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // Another top-level window, as a dialog is; the host sends every key here to the main window.
    HWND other = CreateWindowExA(0, "Recording", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, window,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    actionsOnF2 = {[&] { SetFocus(child); }, [&] { SetFocus(other); },
                   [&] { user::setWindowEnabled(window, false); }};
    for (int pair = 0; pair < 3; ++pair) {
        host->keyDown(2 * pair + 1, VK_F2);
        host->keyDown(2 * pair + 1, VK_F3);
        host->at(2 * pair + 2, [] { SetFocus(nullptr); });
    }
    host->at(7, [] { PostQuitMessage(0); });
    recorded.clear();
    runLoop();

    std::vector<std::pair<HWND, WPARAM>> keyDowns;
    for (const Recorded& r : recordedOf(WM_KEYDOWN)) {
        keyDowns.emplace_back(r.hwnd, r.wParam);
    }
    // The last F3 finds the window and its child disabled: nobody gets it.
    EXPECT_EQ(keyDowns,
              (std::vector<std::pair<HWND, WPARAM>>{
                  {window, VK_F2}, {child, VK_F3}, {window, VK_F2}, {other, VK_F3}, {window, VK_F2}}));
}

// Paints itself black and passes everything else to recordingProcedure, so the child's clicks
// still reach the recorded list while its WM_PAINT does not.
LRESULT CALLBACK blackChildProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint validates the window; without it WM_PAINT would keep coming back.
        HDC hdc = BeginPaint(hwnd, &paint);
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        for (int y = 0; y < 3; ++y) {
            MoveToEx(hdc, 0, y, nullptr);
            // LineTo leaves out the end point, so 0 to 4 sets pixels 0 to 3, the child's full
            // width. Three such rows fill its 4 by 3 area.
            LineTo(hdc, 4, y);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    return recordingProcedure(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, ChildWindowsHaveTheirOwnProcedureAndShowOnTheirParent) {
    HWND window = createWindow();
    WNDCLASSEXA childClass{};
    childClass.cbSize = sizeof childClass;
    childClass.lpfnWndProc = blackChildProcedure;
    childClass.lpszClassName = "BlackChild";
    ASSERT_NE(RegisterClassExA(&childClass), 0);
    EXPECT_EQ(RegisterClassExA(&childClass), 0);  // the name is taken
    // Class names match without regard to case, so "blackchild" finds the class registered as
    // "BlackChild".
    HWND child = CreateWindowExA(0, "blackchild", "", WS_CHILD | WS_VISIBLE, 100, 50, 4, 3, window, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    const gdi::Surface* shown = host->presentedSurface();
    ASSERT_NE(shown, nullptr);
    // The child covers x 100 to 103 and y 50 to 52 of its parent. The first two checks are its
    // opposite corners, the next two the parent's white pixels just right and left of it.
    EXPECT_EQ(shown->pixel(100, 50), 0x000000u);
    EXPECT_EQ(shown->pixel(103, 52), 0x000000u);
    EXPECT_EQ(shown->pixel(104, 52), 0xFFFFFFu);
    EXPECT_EQ(shown->pixel(99, 50), 0xFFFFFFu);

    BackendEvent click;
    click.kind = BackendEvent::Kind::MouseDown;
    click.button = 1;
    // The host gives the click in the parent's client coordinates. The child must get it relative
    // to its own corner: 102 - 100 = 2 and 51 - 50 = 1.
    click.x = 102;
    click.y = 51;
    host->mouse(1, click);
    host->at(2, [] { PostQuitMessage(0); });
    recorded.clear();
    runLoop();
    auto clicks = recordedOf(WM_LBUTTONDOWN);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].hwnd, child);
    EXPECT_EQ(clicks[0].lParam, MAKELPARAM(2, 1));

    DestroyWindow(window);  // takes the child with it
    EXPECT_EQ(user::liveWindowCount(), 0u);
}

TEST_F(WindowTest, HandlesThatAreNotWindowsAreHarmless) {
    HWND destroyed = createWindow();
    DestroyWindow(destroyed);
    // Three kinds of bad handle: one that was a window, one that never was, and null.
    for (HWND bogus :
         {destroyed, reinterpret_cast<HWND>(std::uintptr_t{0xDEAD}), static_cast<HWND>(nullptr)}) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bogus));
        RECT rect{};
        PAINTSTRUCT paint{};
        EXPECT_EQ(ShowWindow(bogus, SW_SHOW), FALSE);
        EXPECT_EQ(UpdateWindow(bogus), FALSE);
        EXPECT_EQ(DestroyWindow(bogus), FALSE);
        EXPECT_EQ(InvalidateRect(bogus, nullptr, TRUE), FALSE);
        EXPECT_EQ(GetClientRect(bogus, &rect), FALSE);
        EXPECT_EQ(GetDC(bogus), nullptr);
        EXPECT_EQ(ReleaseDC(bogus, nullptr), 0);
        EXPECT_EQ(BeginPaint(bogus, &paint), nullptr);
        EXPECT_EQ(EndPaint(bogus, &paint), FALSE);
        EXPECT_EQ(KillTimer(bogus, 1), FALSE);
        EXPECT_EQ(SendMessageA(bogus, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(DefWindowProcA(bogus, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(user::windowSurface(bogus), nullptr);
        // With NULL, SetTimer makes a timer without a window, PostMessageA posts to the thread and
        // GetMessageA takes messages for any window, so failure can be expected only of the other
        // two handles.
        if (bogus != nullptr) {  // NULL means "no window" to these, which is valid
            EXPECT_EQ(SetTimer(bogus, 1, 10, nullptr), 0u);
            EXPECT_EQ(PostMessageA(bogus, WM_COMMAND, 0, 0), FALSE);
            EXPECT_EQ(SetFocus(bogus), nullptr);
            EXPECT_EQ(MessageBoxA(bogus, "text", "caption", MB_OK), 0);
            MSG msg;
            // The error value is -1, not 0, because 0 means WM_QUIT. A loop that only tests for
            // nonzero would carry on after it.
            EXPECT_EQ(GetMessageA(&msg, bogus, 0, 0), -1);
            EXPECT_EQ(
                CreateWindowExA(0, "Recording", "", WS_CHILD, 0, 0, 1, 1, bogus, nullptr, nullptr, nullptr),
                nullptr);
        }
    }
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    EXPECT_EQ(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE), FALSE);
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    // One handle is announced but the array is null, so the wait reports WAIT_FAILED, which is
    // 0xFFFFFFFF.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, nullptr, FALSE, 0, QS_ALLINPUT), 0xFFFFFFFFu);
    // The MessageBoxA calls with a bad owner must fail before a box reaches the host.
    EXPECT_TRUE(host->shownMessageBoxes().empty());
}

TEST_F(WindowTest, CreationThatTheProgramRefusesLeavesNoWindow) {
    HWND window =
        createWindow(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                     [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                         // Answering WM_CREATE with -1 makes CreateWindowExA undo the window and
                         // return null.
                         return message == WM_CREATE ? -1 : DefWindowProcA(hwnd, message, wParam, lParam);
                     });
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(user::liveWindowCount(), 0u);
}

}  // namespace
}  // namespace modlab::user::testing
