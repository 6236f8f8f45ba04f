// The modal dialog box on the headless backend, opened from template 101 of a program's resource
// script with a dialog procedure written as the programs write theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "gdi/gdi.h"
#include "user/dialog/controls.h"
#include "user/dialog/edit_model.h"
#include "user/user.h"
#include "user/window.h"
#include "win32.h"

namespace {

constexpr int editId = 1000;
const char supportingSample[] =
    "Line one.\r\n"
    "\r\n"
    "A longer paragraph that the edit control has to wrap at word boundaries, because it is much wider than "
    "the control: phase and frequency modulation are two forms of angle modulation.\r\n"
    "\tAn indented line with a tab and a character beyond ASCII: \xC3\x98 and \xC3\x9F.\r\n"
    "\r\n"
    "Another paragraph, so that the text is taller than the control and the scroll bar has something to do. "
    "The sidebands of a modulated carrier lie on both sides of it, spaced by the modulating frequency. "
    "How many of them matter depends on the modulation index and on the quality the system needs.\r\n"
    "\r\n"
    "Enough further lines to need the scroll bar:\r\n"
    "\tone\r\n\ttwo\r\n\tthree\r\n\tfour\r\n\tfive\r\n\tsix\r\n\tseven\r\n\teight\r\n"
    "Last line.";

struct Counts {
    int paints = 0;
    int ticks = 0;
    int keys = 0;
};
// Written by ownerProc; a test that wants the change during the dialog takes a copy first and
// subtracts, since SetUp already causes a paint.
Counts owner;
std::vector<int> commands;
LPARAM receivedInit = 0;

LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            ++owner.paints;
            PAINTSTRUCT paint;
            // BeginPaint also marks the window as painted; without it WM_PAINT would come again
            // and again.
            HDC hdc = BeginPaint(hwnd, &paint);
            TextOutA(hdc, 20, 20, "The main window", 15);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_TIMER:
            ++owner.ticks;
            return 0;
        case WM_KEYDOWN:
            ++owner.keys;
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Records the id of every command but ends the dialog for IDOK alone, so a cancel command leaves a
// trace and the dialog stays open. The value given to EndDialog becomes the result of
// DialogBoxParamA.
INT_PTR CALLBACK supportingTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            receivedInit = lParam;
            SetWindowTextA(GetDlgItem(dialog, editId), supportingSample);
            SetFocus(GetDlgItem(dialog, IDOK));
            // FALSE tells the dialog manager that the focus has been set here and must be left
            // where it is.
            return FALSE;
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            if (LOWORD(wParam) == IDOK) {
                EndDialog(dialog, IDOK);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

class DialogBoxTest : public ::testing::Test {
  protected:
    // Order matters: the backend has to be in place before any window call, and the two counts are
    // taken once the owner, its first paint and its timer exist, so that a later difference comes
    // from the dialog.
    void SetUp() override {
        host = &modlab::headless::installHeadlessBackend();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = ownerProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "Owner";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        main = CreateWindowExA(0, "Owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        ShowWindow(main, SW_SHOW);
        UpdateWindow(main);
        ASSERT_NE(SetTimer(main, 1, 50, nullptr), 0u);
        windowsBefore = modlab::user::liveWindowCount();
        objectsBefore = modlab::gdi::liveObjectCount();
        // A dialog that a failing test leaves open must not keep the test waiting for ever.
        host->at(60'000, [] { EndDialog(modlab::user::activeDialog(), -2); });
    }

    INT_PTR runDialog() {
        return DialogBoxParamA(nullptr, MAKEINTRESOURCE(101), main, supportingTextProc, 0);
    }
    HWND dialog() const { return modlab::user::activeDialog(); }
    HWND focus() const { return modlab::user::windowTable().focus; }
    bool ownerEnabled() const { return modlab::user::windowTable().find(main)->enabled; }

    modlab::headless::HeadlessBackend* host = nullptr;
    HWND main = nullptr;
    std::size_t windowsBefore = 0;
    std::size_t objectsBefore = 0;
};

TEST_F(DialogBoxTest, OpensWithFocusOnOkAndEnterClosesItWithIdOk) {
    // Stays false if the callback never runs or an ASSERT in it returns early, since such an
    // ASSERT leaves just the lambda and not the test.
    bool checked = false;
    host->at(100, [&] {
        const HWND d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(focus(), GetDlgItem(d, IDOK));
        EXPECT_FALSE(ownerEnabled());
        const modlab::user::Window* window = modlab::user::windowTable().find(d);
        EXPECT_EQ(window->title, "Phase Modulation");
        EXPECT_EQ(window->owner, main);
        EXPECT_EQ(modlab::user::liveWindowCount(), windowsBefore + 3);  // the dialog and its two controls
        // The client area is the template's 282 x 164 dialog units.
        const modlab::dialog::DialogFont* font = modlab::dialog::dialogFontOf(d);
        ASSERT_NE(font, nullptr);
        // Dialog units depend on the dialog's font, so the expected size is worked out with that
        // font instead of fixed pixel numbers.
        EXPECT_EQ(window->surface.width(), font->toPixelsX(282));
        EXPECT_EQ(window->surface.height(), font->toPixelsY(164));
        checked = true;
    });
    host->pressKey(200, VK_RETURN);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(101), main, supportingTextProc, 1234), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(receivedInit, 1234);
    EXPECT_EQ(commands, std::vector<int>{IDOK});
    EXPECT_TRUE(ownerEnabled());
    EXPECT_EQ(modlab::user::activeDialog(), nullptr);
    // Back to the starting counts: the dialog, its controls and the GDI objects made for it must
    // all be gone.
    EXPECT_EQ(modlab::user::liveWindowCount(), windowsBefore);
    EXPECT_EQ(modlab::gdi::liveObjectCount(), objectsBefore);
    EXPECT_EQ(modlab::gdi::liveDeviceContextCount(), 0u);
}

TEST_F(DialogBoxTest, EscapeAndCloseRequestsAreCancelCommandsThatLeaveItOpen) {
    host->pressKey(100, VK_ESCAPE);
    host->at(150, [&] { PostMessageA(dialog(), WM_CLOSE, 0, 0); });  // the caption's close button, Alt+F4
    host->requestClose(200);  // the disabled owner cannot be closed meanwhile
    bool stillOpen = false;
    host->at(300,
             [&] { stillOpen = dialog() != nullptr && modlab::user::windowTable().find(main) != nullptr; });
    host->pressKey(400, VK_RETURN);
    EXPECT_EQ(runDialog(), IDOK);
    EXPECT_TRUE(stillOpen);
    // One IDCANCEL comes from Escape and one from WM_CLOSE; the request to close the owner adds
    // none.
    EXPECT_EQ(commands, (std::vector<int>{IDCANCEL, IDCANCEL, IDOK}));
}

TEST_F(DialogBoxTest, OwnerKeepsGettingTicksAndPaintsButNoKeys) {
    Counts atOpen;
    // Taken inside the dialog's message loop, so that paints and ticks from before the opening
    // drop out.
    host->at(10, [&] { atOpen = owner; });
    host->at(500, [&] { InvalidateRect(main, nullptr, TRUE); });
    host->pressKey(600, VK_F2);
    host->pressKey(700, VK_UP);
    host->pressKey(1000, VK_RETURN);
    EXPECT_EQ(runDialog(), IDOK);
    // From 10 to 1000 ms is 990 ms, or 990 / 50 = 19.8 ticks; 18 leaves a little slack.
    EXPECT_GE(owner.ticks - atOpen.ticks, 18);  // 50 ms ticks over about a second
    EXPECT_EQ(owner.paints - atOpen.paints, 1);
    EXPECT_EQ(owner.keys, 0);
}

// As on the platform, the owner takes the keyboard back when the dialog goes: a key typed right after
// the ENTER that closes it reaches the owner, although it came while the dialog was open.
TEST_F(DialogBoxTest, AKeyWaitingBehindTheOneThatClosesItGoesToTheOwner) {
    host->pressKey(100, VK_RETURN);
    host->pressKey(100, VK_UP);
    EXPECT_EQ(runDialog(), IDOK);
    EXPECT_EQ(focus(), main);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(owner.keys, 1);
}

TEST_F(DialogBoxTest, TabAndShiftTabMoveBetweenTheControlsAndEnterWorksFromBoth) {
    std::vector<HWND> focused;
    auto record = [&] { focused.push_back(focus()); };
    host->pressKey(100, VK_TAB);
    host->at(110, record);
    host->pressKey(200, VK_TAB);
    host->at(210, record);
    host->pressKey(300, VK_TAB, static_cast<unsigned>(modlab::KeyModifier::Shift));
    host->at(310, record);
    host->pressKey(400, VK_RETURN);  // from the edit control: OK is the default button
    EXPECT_EQ(runDialog(), IDOK);
    ASSERT_EQ(focused.size(), 3u);
    // The focus starts on OK, so the path is edit, OK, edit: Tab wraps round after two controls
    // and Shift+Tab goes back.
    EXPECT_EQ(focused[0], focused[2]);
    EXPECT_NE(focused[0], focused[1]);
    EXPECT_EQ(commands, std::vector<int>{IDOK});
}

TEST_F(DialogBoxTest, SpaceOnOkClosesIt) {
    host->pressKey(100, VK_SPACE);
    EXPECT_EQ(runDialog(), IDOK);
}

TEST_F(DialogBoxTest, ShiftArrowsSelectAndCtrlCCopiesTheSelection) {
    const unsigned shift = static_cast<unsigned>(modlab::KeyModifier::Shift);
    const unsigned control = static_cast<unsigned>(modlab::KeyModifier::Control);
    host->pressKey(100, VK_TAB);
    host->pressKey(200, 'C', control);
    // A start value that differs from the expected empty text proves that the callback ran.
    std::string copiedAtOpen = "unchanged";
    host->at(250, [&] { copiedAtOpen = host->clipboardText(); });
    // Extends the selection from the start of the text to the start of the second line, which
    // takes in the line break as well.
    host->pressKey(300, VK_DOWN, shift);
    host->pressKey(400, 'C', control);
    std::string firstCopy;
    host->at(450, [&] { firstCopy = host->clipboardText(); });
    host->pressKey(500, 'X');  // read-only: keys that would type change nothing
    // The start of the selection has not moved, so this stretches it over the whole text; the last
    // copy must equal the sample byte for byte.
    host->pressKey(600, VK_END, control | shift);
    host->pressKey(700, 'C', control);
    host->pressKey(800, VK_RETURN);
    EXPECT_EQ(runDialog(), IDOK);
    EXPECT_EQ(copiedAtOpen, "");  // nothing was selected when the dialog opened
    EXPECT_EQ(firstCopy, "Line one.\r\n");
    EXPECT_EQ(host->clipboardText(), supportingSample);
}

TEST_F(DialogBoxTest, WheelAndScrollBarScrollTheText) {
    host->at(100, [&] {
        const HWND edit = GetDlgItem(dialog(), editId);
        UpdateWindow(dialog());
        // A copy, not a reference: the edit control goes on drawing into its own surface, and the
        // old pixels are needed for comparison.
        const modlab::gdi::Surface top = *modlab::user::windowSurface(edit);
        // The wheel turns towards the user while OK has the keyboard: the text scrolls down three lines.
        SendMessageA(GetDlgItem(dialog(), IDOK), WM_MOUSEWHEEL, static_cast<WPARAM>(-120) << 16, 0);
        UpdateWindow(dialog());
        EXPECT_NE(modlab::user::windowSurface(edit)->pixels(), top.pixels());
        // Three clicks on the scroll bar's up arrow bring it back.
        const int arrowX = modlab::user::windowSurface(edit)->width() - 5;
        // Each click scrolls by one line, so three undo the three lines of the wheel; the button
        // is released each time to end the press.
        for (int i = 0; i < 3; ++i) {
            SendMessageA(edit, WM_LBUTTONDOWN, 1, MAKELPARAM(arrowX, 4));
            SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(arrowX, 4));
        }
        UpdateWindow(dialog());
        const modlab::gdi::Surface& back = *modlab::user::windowSurface(edit);
        // The click gave the edit control the keyboard, which shows the caret; compare the bottom rows.
        const int rows = back.height() / 2;
        // Pixels are stored row by row, so the last rows * width of them are the bottom half, away
        // from the caret at the top.
        EXPECT_TRUE(std::equal(back.pixels().end() - rows * back.width(), back.pixels().end(),
                               top.pixels().end() - rows * top.width()));
    });
    host->pressKey(200, VK_RETURN);
    EXPECT_EQ(runDialog(), IDOK);
}

// What a host that offers the dialog's controls as its own (the browser page) is told: the OK button and
// the edit's text, every line as wrapped; the host scrolls its copy and the text follows, within its lines.
TEST_F(DialogBoxTest, TellsItsWindowItsControlsAndScrollsAsTheHostAsks) {
    using modlab::DialogControl;
    std::vector<DialogControl> atOpen;
    std::vector<int> firstLines;  // told, and the edit's own
    int lastFirstLine = 0;
    host->at(100, [&] { atOpen = host->dialogControls(); });
    const auto check = [&] {
        ASSERT_EQ(host->dialogControls().size(), 2u);
        firstLines.push_back(host->dialogControls()[1].firstVisibleLine);
        firstLines.push_back(modlab::dialog::editModelOf(GetDlgItem(dialog(), editId))->firstVisibleLine());
    };
    host->scrollText(150, 4);
    host->at(200, check);
    host->scrollText(250, 100000);
    host->at(300, [&] {
        check();
        lastFirstLine = modlab::dialog::editModelOf(GetDlgItem(dialog(), editId))->maxFirstVisibleLine();
    });
    host->pressKey(400, VK_RETURN);
    EXPECT_EQ(runDialog(), IDOK);
    EXPECT_TRUE(host->dialogControls().empty());

    ASSERT_EQ(atOpen.size(), 2u);
    const DialogControl& button = atOpen[0];
    EXPECT_EQ(button.kind, DialogControl::Kind::PushButton);
    EXPECT_EQ(button.label, "OK");
    EXPECT_GT(button.width, 0);
    EXPECT_GT(button.y, atOpen[1].y);
    const DialogControl& text = atOpen[1];
    EXPECT_EQ(text.kind, DialogControl::Kind::ScrolledText);
    EXPECT_EQ(text.firstVisibleLine, 0);
    EXPECT_GT(text.lineHeight, 0);
    EXPECT_EQ(text.pageLines, text.height / text.lineHeight);
    // The lines hold the whole text: its runs joined, a space where a tab was, a line break after each
    // line that is not wrapped.
    std::string joined;
    bool someWrapped = false;
    for (const DialogControl::Line& line : text.lines) {
        for (std::size_t i = 0; i < line.runs.size(); ++i) {
            joined +=
                (i > 0 || (!line.runs.empty() && line.runs[0].left > 0) ? "	" : "") + line.runs[i].text;
        }
        joined += line.wrapped ? "" : "\r\n";
        someWrapped = someWrapped || line.wrapped;
    }
    EXPECT_TRUE(someWrapped);
    EXPECT_EQ(joined, std::string(supportingSample) + "\r\n");
    EXPECT_GT(static_cast<int>(text.lines.size()), text.pageLines);
    EXPECT_EQ(firstLines, (std::vector<int>{4, 4, lastFirstLine, lastFirstLine}));
}

TEST_F(DialogBoxTest, UnknownTemplateFailsAtOnceAndChangesNothing) {
    // Three ways to fail before a window is made: an id with no template, a name instead of an id,
    // and an owner handle that is no window.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(999), main, supportingTextProc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, "named", main, supportingTextProc, 0), -1);
    EXPECT_EQ(
        DialogBoxParamA(nullptr, MAKEINTRESOURCE(101), reinterpret_cast<HWND>(0x9999), supportingTextProc, 0),
        -1);
    EXPECT_TRUE(ownerEnabled());
    EXPECT_EQ(modlab::user::liveWindowCount(), windowsBefore);
    EXPECT_EQ(EndDialog(main, IDOK), FALSE);
    EXPECT_EQ(GetDlgItem(main, IDOK), nullptr);
    EXPECT_TRUE(commands.empty());
}

TEST_F(DialogBoxTest, EndDialogDuringAWaitClosesItAtOnce) {
    // Nothing else happens: no tick, no input. The dialog must not stay open until some later message.
    ASSERT_EQ(KillTimer(main, 1), TRUE);
    host->at(100, [&] { EndDialog(dialog(), 5); });
    EXPECT_EQ(runDialog(), 5);
    // The clock stands at the moment of the EndDialog call, so the loop did not wait for the
    // fallback at 60000.
    EXPECT_EQ(host->nowMilliseconds(), 100);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(ownerEnabled());
}

TEST_F(DialogBoxTest, QuitWhileOpenEndsTheDialogAndReachesTheProgramsLoop) {
    host->at(100, [] { PostQuitMessage(7); });
    EXPECT_EQ(runDialog(), 0);
    EXPECT_TRUE(ownerEnabled());
    MSG msg;
    // The dialog's loop took WM_QUIT and must post it again, or the program's own loop would never
    // end; GetMessageA gives FALSE for it and wParam holds the 7.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 7u);
}

// Draws the open dialog over its owner, as a desktop shows it, into dialog_box.png in the build tree.
TEST_F(DialogBoxTest, PictureOfTheOpenDialog) {
    host->pressKey(100, VK_TAB);
    host->pressKey(150, VK_DOWN, static_cast<unsigned>(modlab::KeyModifier::Shift));
    host->at(200, [&] {
        UpdateWindow(main);
        UpdateWindow(dialog());
        // A copy, so pasting the dialog in leaves the owner's own surface as it was.
        modlab::gdi::Surface picture = *modlab::user::windowSurface(main);
        const modlab::gdi::Surface& box = *modlab::user::windowSurface(dialog());
        // Template 101 of phase-modulation lies at (80, 60) dialog units in the owner's client area.
        const modlab::dialog::DialogFont* font = modlab::dialog::dialogFontOf(dialog());
        const int left = font->toPixelsX(80);
        const int top = font->toPixelsY(60);
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                // Cuts off whatever part of the dialog lies outside the owner's client area, as
                // there is no pixel to write there.
                if (picture.contains(left + x, top + y)) {
                    picture.pixel(left + x, top + y) = box.pixel(x, y);
                }
            }
        }
        EXPECT_TRUE(modlab::headless::writePng(picture, std::string(MODLAB_BINARY_DIR) + "/dialog_box.png"));
    });
    host->pressKey(300, VK_RETURN);
    EXPECT_EQ(runDialog(), IDOK);
}

}  // namespace
