// The modal dialog box: DialogBoxParamA builds a dialog from a registered template, runs the modal loop
// and takes it down again; EndDialog, GetDlgItem, SetWindowTextA and GetWindowTextA. The loop handles the
// dialog keys (Tab, Shift+Tab, ENTER, ESCAPE) before dispatching and dispatches every other message, the
// owner's paints and timer ticks included, and tells the dialog's native window what its controls hold
// whenever that changes. It must not draw the controls: they draw themselves.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "user/dialog/controls.h"
#include "user/dialog/dialog_template.h"
#include "user/message_queue.h"
#include "user/window.h"

namespace modlab::dialog {
namespace {

constexpr char dialogClassName[] = "#32770";
constexpr int pointsPerInch = 72;
constexpr int pixelsPerInch = 96;

struct DialogState {
    DLGPROC procedure = nullptr;
    DialogFont font;
    bool ended = false;
    INT_PTR result = 0;
    std::vector<DialogControl> toldControls;  // what the native window was last told of the controls
};

std::map<HWND, DialogState>& openDialogs() {
    static std::map<HWND, DialogState> dialogs;
    return dialogs;
}

DialogState* findDialog(HWND hwnd) {
    const auto found = openDialogs().find(hwnd);
    return found == openDialogs().end() ? nullptr : &found->second;
}

user::Window* findWindow(HWND hwnd) {
    return user::windowTable().find(hwnd);
}

bool hasClass(const user::Window& window, const char* name) {
    return window.windowClass != nullptr && window.windowClass->name == name;
}

// The dialog's default handling of what its procedure left alone.
LRESULT defaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Closing a dialog (caption button, Alt+F4) is its cancel command; the procedure decides.
            return user::sendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(dialog, &paint) != nullptr) {
                if (user::Window* window = findWindow(dialog)) {
                    window->surface.fill(colors::face);
                }
                EndPaint(dialog, &paint);
            }
            return 0;
        }
        case WM_MOUSEWHEEL:
        case WM_VSCROLL:
            // The wheel scrolls the dialog's text whichever control has the keyboard, and so does the
            // host, which scrolls its own copy of the text (backend.h, TextScrolled).
            for (user::Window* child : user::windowTable().children(dialog)) {
                if (hasClass(*child, "EDIT")) {
                    return user::sendMessage(child->handle, message, wParam, lParam);
                }
            }
            return 0;
        case WM_DESTROY:
            if (DialogState* state = findDialog(dialog)) {
                state->ended = true;  // destroyed from outside (its owner went): the loop must end
            }
            return 0;
        default:
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

LRESULT CALLBACK dialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const DialogState* state = findDialog(dialog);
    if (state != nullptr && state->procedure != nullptr && message != WM_DESTROY) {
        const INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
        if (handled != FALSE) {
            // WM_INITDIALOG's answer says whether the layer should place the focus.
            return message == WM_INITDIALOG ? handled : 0;
        }
    }
    return defaultDialogMessage(dialog, message, wParam, lParam);
}

const user::WindowClass* dialogClass() {
    auto& table = user::windowTable();
    if (const user::WindowClass* existing = table.findClass(dialogClassName)) {
        return existing;
    }
    user::WindowClass windowClass;
    windowClass.name = dialogClassName;
    windowClass.procedure = dialogWindowProc;
    table.registerClass(windowClass);
    return table.findClass(dialogClassName);
}

DialogFont loadDialogFont(const DialogTemplate& dialogTemplate) {
    LOGFONTA description{};
    // Points to pixels at the platform's 96 pixels per inch; negative: the character (em) height.
    description.lfHeight =
        -((dialogTemplate.fontPointSize * pixelsPerInch + pointsPerInch / 2) / pointsPerInch);
    description.lfWeight = FW_DONTCARE;
    std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", dialogTemplate.fontFace.c_str());
    DialogFont font;
    font.font = gdi::Font::create(description);
    const int alphabetWidth = font.font->textWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    font.baseX = std::max(1, (alphabetWidth + 26) / 52);
    font.baseY = std::max(1, font.font->metrics().height);
    return font;
}

// The controls that Tab visits, in template order.
std::vector<HWND> tabStops(HWND dialog) {
    std::vector<HWND> stops;
    for (user::Window* child : user::windowTable().children(dialog)) {
        if ((child->style & WS_TABSTOP) != 0 && child->visible && child->enabled) {
            stops.push_back(child->handle);
        }
    }
    return stops;
}

void moveFocus(HWND dialog, bool backwards) {
    const std::vector<HWND> stops = tabStops(dialog);
    if (stops.empty()) {
        return;
    }
    const auto current = std::find(stops.begin(), stops.end(), user::windowTable().focus);
    std::size_t index = 0;
    if (current != stops.end()) {
        const std::size_t at = static_cast<std::size_t>(current - stops.begin());
        index = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    } else if (backwards) {
        index = stops.size() - 1;
    }
    SetFocus(stops[index]);
}

// The dialog's controls as its native window may offer them: its push buttons and its edit's text.
std::vector<DialogControl> controlsOf(HWND dialog) {
    std::vector<DialogControl> controls;
    for (user::Window* child : user::windowTable().children(dialog)) {
        if (!child->visible) {
            continue;
        }
        if (hasClass(*child, "BUTTON")) {
            DialogControl button;
            button.x = child->x;
            button.y = child->y;
            button.width = child->surface.width();
            button.height = child->surface.height();
            button.label = child->title;
            controls.push_back(std::move(button));
        } else if (hasClass(*child, "EDIT")) {
            controls.push_back(scrolledTextOf(child->handle));
        }
    }
    return controls;
}

// Tells the shown dialog's native window of its controls when they changed since it was last told.
void tellControls(HWND dialog) {
    DialogState* state = findDialog(dialog);
    user::Window* window = findWindow(dialog);
    if (state == nullptr || window == nullptr || !window->visible || window->native == nullptr) {
        return;
    }
    std::vector<DialogControl> controls = controlsOf(dialog);
    if (controls != state->toldControls) {
        state->toldControls = std::move(controls);
        window->native->showControls(state->toldControls);
    }
}

// ENTER presses the focused push button, or else the default push button (IDOK when there is none).
int enterCommand(HWND dialog) {
    if (user::Window* focus = findWindow(user::windowTable().focus);
        focus != nullptr && focus->parent == dialog && hasClass(*focus, "BUTTON")) {
        return focus->id;
    }
    for (user::Window* child : user::windowTable().children(dialog)) {
        if (hasClass(*child, "BUTTON") && (child->style & buttonTypeMask) == BS_DEFPUSHBUTTON) {
            return child->id;
        }
    }
    return IDOK;
}

bool belongsTo(HWND hwnd, HWND dialog) {
    for (user::Window* window = findWindow(hwnd); window != nullptr; window = findWindow(window->parent)) {
        if (window->handle == dialog) {
            return true;
        }
    }
    return false;
}

// The dialog keys, taken before the message reaches a control; true when the message was used up.
bool handleDialogKey(HWND dialog, const MSG& msg) {
    if (!belongsTo(msg.hwnd, dialog)) {
        return false;
    }
    const bool isKeyDown = msg.message == WM_KEYDOWN;
    const bool isChar = msg.message == WM_CHAR;
    if (!isKeyDown && !isChar) {
        return false;
    }
    switch (msg.wParam) {
        case VK_TAB:
            if (isKeyDown) {
                moveFocus(dialog, (keyModifiers() & static_cast<unsigned>(KeyModifier::Shift)) != 0);
            }
            return true;
        case VK_RETURN:
            if (isKeyDown) {
                user::sendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(enterCommand(dialog)), 0);
            }
            return true;
        case VK_ESCAPE:
            if (isKeyDown) {
                user::sendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            return true;
        default:
            return false;
    }
}

HWND createDialog(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC procedure) {
    const user::WindowClass* windowClass = dialogClass();
    if (windowClass == nullptr || !registerControlClasses()) {
        return nullptr;
    }
    DialogFont font = loadDialogFont(dialogTemplate);
    user::WindowSpec request;
    request.windowClass = windowClass;
    request.title = dialogTemplate.caption;
    request.style = dialogTemplate.style & ~static_cast<DWORD>(WS_VISIBLE);
    request.x = font.toPixelsX(dialogTemplate.rect.x);
    request.y = font.toPixelsY(dialogTemplate.rect.y);
    request.width = font.toPixelsX(dialogTemplate.rect.width);
    request.height = font.toPixelsY(dialogTemplate.rect.height);
    request.parent = owner;
    request.isDialog = true;
    const HWND dialog = user::createWindow(request);
    if (dialog == nullptr) {
        return nullptr;
    }
    openDialogs()[dialog] = DialogState{procedure, font, false, 0, {}};

    for (const ControlTemplate& control : dialogTemplate.controls) {
        user::WindowSpec controlSpec;
        controlSpec.windowClass = user::windowTable().findClass(control.className.c_str());
        controlSpec.title = control.text;
        controlSpec.style = control.style | WS_CHILD;
        controlSpec.x = font.toPixelsX(control.rect.x);
        controlSpec.y = font.toPixelsY(control.rect.y);
        controlSpec.width = font.toPixelsX(control.rect.width);
        controlSpec.height = font.toPixelsY(control.rect.height);
        controlSpec.parent = dialog;
        controlSpec.id = control.id;
        if (user::createWindow(controlSpec) == nullptr) {
            user::destroyWindow(dialog);
            openDialogs().erase(dialog);
            return nullptr;
        }
    }
    return dialog;
}

}  // namespace

const DialogFont* dialogFontOf(HWND control) {
    for (user::Window* window = findWindow(control); window != nullptr; window = findWindow(window->parent)) {
        if (const DialogState* state = findDialog(window->handle)) {
            return &state->font;
        }
    }
    return nullptr;
}

unsigned keyModifiers() {
    return user::messageQueue().keyModifiers();
}

}  // namespace modlab::dialog

using namespace modlab;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam) {
    // Templates are named by number in this layer, and they are compiled into the program, so the
    // instance has nothing to choose between.
    if (!IS_INTRESOURCE(templateName)) {
        return -1;
    }
    const dialog::DialogTemplate* dialogTemplate =
        dialog::findDialogTemplate(LOWORD(reinterpret_cast<ULONG_PTR>(templateName)));
    user::Window* ownerWindow = user::windowTable().find(owner);
    if (dialogTemplate == nullptr || (owner != nullptr && ownerWindow == nullptr)) {
        return -1;
    }
    // The owner of a dialog is always a top-level window, as on the platform.
    if (ownerWindow != nullptr) {
        owner = user::topLevelOf(ownerWindow)->handle;
    }
    const HWND previousFocus = user::windowTable().focus;
    const HWND dialog = dialog::createDialog(*dialogTemplate, owner, dialogProc);
    if (dialog == nullptr) {
        return -1;
    }
    const bool ownerWasEnabled = owner != nullptr && user::windowTable().find(owner)->enabled;
    if (ownerWasEnabled) {
        user::setWindowEnabled(owner, false);
    }

    const std::vector<HWND> stops = dialog::tabStops(dialog);
    const HWND firstStop = stops.empty() ? nullptr : stops.front();
    // A procedure that sets the focus itself returns FALSE; TRUE asks for the first control.
    const bool wantsFocus =
        user::sendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), initParam) != FALSE;
    dialog::DialogState* state = dialog::findDialog(dialog);
    if (state != nullptr && !state->ended) {
        if (wantsFocus && firstStop != nullptr) {
            SetFocus(firstStop);
        }
        ShowWindow(dialog, SW_SHOW);
        dialog::tellControls(dialog);
    }

    // The modal loop: the dialog's own keys first, then ordinary dispatch, the owner's messages included.
    // It checks whether the dialog has ended before every wait and after it, so that an EndDialog made
    // outside this loop's dispatch (while the queue looked for input, or during the wait) ends the dialog
    // at once rather than at the next message.
    const auto isOpen = [dialog] {
        const dialog::DialogState* open = dialog::findDialog(dialog);
        return open != nullptr && !open->ended;
    };
    while (isOpen()) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (isOpen()) {
                user::messageQueue().waitForMessage(user::MessageFilter{});
            }
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the program's own loop must see it too
            break;
        }
        if (!dialog::handleDialogKey(dialog, msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        dialog::tellControls(dialog);
    }

    state = dialog::findDialog(dialog);
    // Ended by EndDialog: its result; ended by a quit request or from outside: 0.
    const INT_PTR result = state != nullptr && state->ended ? state->result : 0;
    // The owner is enabled before the dialog goes, so that it takes the keyboard back at once.
    if (ownerWasEnabled) {
        user::setWindowEnabled(owner, true);
    }
    user::destroyWindow(dialog);
    dialog::openDialogs().erase(dialog);
    // The focus goes back where it was, or, where nothing had it, to the owner, which the platform
    // activates as its dialog goes: keys typed after the one that closed the dialog are the owner's.
    if (user::windowTable().find(previousFocus) != nullptr) {
        SetFocus(previousFocus);
    } else if (user::windowTable().find(owner) != nullptr) {
        SetFocus(owner);
    } else {
        user::windowTable().focus = nullptr;
    }
    return result;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    dialog::DialogState* state = dialog::findDialog(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    if (user::windowTable().find(dialog) == nullptr) {
        return nullptr;
    }
    for (user::Window* child : user::windowTable().children(dialog)) {
        if (child->id == id) {
            return child->handle;
        }
    }
    return nullptr;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    user::Window* window = user::windowTable().find(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    window->title = text != nullptr ? text : "";
    if (window->native) {
        window->native->setTitle(window->title);
    }
    // The control keeps its own copy (the edit control wraps it); it reads the title just stored.
    user::sendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(window->title.c_str()));
    return TRUE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
    const user::Window* window = user::windowTable().find(hwnd);
    if (text == nullptr || maxCount <= 0) {
        return 0;
    }
    const std::size_t length =
        window != nullptr ? std::min(window->title.size(), static_cast<std::size_t>(maxCount - 1)) : 0;
    if (length > 0) {
        std::memcpy(text, window->title.data(), length);
    }
    text[length] = '\0';
    return static_cast<int>(length);
}
