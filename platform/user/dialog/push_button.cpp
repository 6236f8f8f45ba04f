// The push button: drawn with its text centred, a blue frame when it is the default or has the
// keyboard, and the dotted focus mark; a click, or Space while it has the keyboard, sends WM_COMMAND
// with its id to the dialog.
#include <map>

#include "user/dialog/controls.h"
#include "user/window.h"

namespace modlab::dialog {
namespace {

// Turns the messages of a push button into presses, clicks and repaints. Mouse and keyboard share
// one pressed flag per window handle: a press sets it, a release while it is set clears it and
// then notifies the parent, and losing the focus or a mouse move without the left button clears it
// silently. State changes only invalidate the window; the drawing happens in WM_PAINT, from the
// flag, the focus and the window's style and title.
constexpr WPARAM leftButtonFlag = 0x0001;  // MK_LBUTTON

// A handle without an entry reads as not pressed, since operator[] inserts false; WM_DESTROY
// removes the entry.
std::map<HWND, bool>& pressedButtons() {
    static std::map<HWND, bool> pressed;
    return pressed;
}

void paintButton(user::Window& window, bool pressed) {
    gdi::Surface& surface = window.surface;
    const int width = surface.width();
    const int height = surface.height();
    const bool focused = user::windowTable().focus == window.handle;
    const bool isDefault = (window.style & buttonTypeMask) == BS_DEFPUSHBUTTON;
    fillRect(surface, 0, 0, width, height, pressed ? colors::pressedFace : colors::buttonFace);
    drawFrame(surface, 0, 0, width, height,
              isDefault || focused ? colors::defaultButtonBorder : colors::buttonBorder);
    if (isDefault && focused) {
        drawFrame(surface, 1, 1, width - 1, height - 1, colors::defaultButtonBorder);
    }
    if (const DialogFont* font = dialogFontOf(window.handle)) {
        const int textWidth = font->font->textWidth(window.title);
        gdi::drawTextRun(*font->font, surface, (width - textWidth) / 2,
                         (height - font->font->metrics().height) / 2, window.title, colors::text,
                         pressed ? colors::pressedFace : colors::buttonFace);
    }
    if (focused) {
        drawFocusMark(surface, 3, 3, width - 3, height - 3, colors::text);
    }
}

void click(HWND button) {
    const user::Window* window = user::windowTable().find(button);
    if (window != nullptr) {
        // The WORD cast keeps the high word zero, which means BN_CLICKED; an id of -1 goes out as
        // 0xFFFF.
        user::sendMessage(window->parent, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(window->id)),
                          reinterpret_cast<LPARAM>(button));
    }
}

// Repaints only when the state changes, so the repeated WM_KEYDOWN of a held Space causes no
// redraw.
void setPressed(HWND button, bool pressed) {
    bool& state = pressedButtons()[button];
    if (state != pressed) {
        state = pressed;
        InvalidateRect(button, nullptr, FALSE);
    }
}

}  // namespace

LRESULT CALLBACK pushButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(button, &paint) != nullptr) {
                if (user::Window* window = user::windowTable().find(button)) {
                    paintButton(*window, pressedButtons()[button]);
                }
                EndPaint(button, &paint);
            }
            return 0;
        }
        case WM_SETFOCUS:
            InvalidateRect(button, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            // Drops a press in progress, so a Space released after the focus has left sends no
            // command.
            pressedButtons()[button] = false;
            InvalidateRect(button, nullptr, FALSE);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                setPressed(button, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && pressedButtons()[button]) {
                // Cleared before the click is sent, because the parent may destroy the button
                // while handling it; the map entry must not be touched afterwards.
                setPressed(button, false);
                click(button);
            }
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(button);
            setPressed(button, true);
            return 0;
        case WM_MOUSEMOVE:
            if ((wParam & leftButtonFlag) == 0) {
                setPressed(button, false);  // released somewhere else
            }
            return 0;
        case WM_LBUTTONUP:
            if (pressedButtons()[button]) {
                setPressed(button, false);
                click(button);
            }
            return 0;
        case WM_MOUSEWHEEL:
            if (const user::Window* window = user::windowTable().find(button)) {
                return user::sendMessage(window->parent, message, wParam, lParam);
            }
            return 0;
        case WM_SETTEXT:
            InvalidateRect(button, nullptr, FALSE);
            return TRUE;
        case WM_DESTROY:
            pressedButtons().erase(button);
            return 0;
        default:
            return DefWindowProcA(button, message, wParam, lParam);
    }
}

}  // namespace modlab::dialog
