// Window classes and windows: registration, creation, showing, focus, enabling, destruction and default
// processing. Every call looks the window up by handle again after running a window procedure, because
// the procedure may have destroyed it.
#include <algorithm>

#include "gdi/gdi.h"
#include "message_queue.h"
#include "user/user.h"
#include "window.h"

namespace modlab::user {

namespace {

// CreateWindowExA's CW_USEDEFAULT size for a top-level window.
constexpr int defaultWidth = 640;
constexpr int defaultHeight = 480;

bool isMinimizeCommand(int command) {
    // SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE (7), SW_FORCEMINIMIZE (11)
    return command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == 7 || command == 11;
}

// Callers that run window procedures loop over this copy: a handle that has gone stale is simply
// not found, where a pointer would dangle.
std::vector<HWND> handlesOf(const std::vector<Window*>& windows) {
    std::vector<HWND> handles;
    for (const Window* window : windows) {
        handles.push_back(window->handle);
    }
    return handles;
}

void releaseContextsOf(HWND hwnd) {
    auto& contexts = windowTable().openContexts;
    for (auto it = contexts.begin(); it != contexts.end();) {
        if (it->second == hwnd) {
            gdi::deleteDeviceContext(it->first);
            it = contexts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Follows parent links only, so a dialog is its own top level even though it has an owner. Null in
// gives null out.
Window* topLevelOf(Window* window) {
    while (window != nullptr && window->parent != nullptr) {
        window = windowTable().find(window->parent);
    }
    return window;
}

// The walk ends above the top-level window because its parent is null, and no window has the null
// handle. The owner's state plays no part.
bool isShown(const Window& window) {
    for (const Window* w = &window; w != nullptr; w = windowTable().find(w->parent)) {
        if (!w->visible || w->minimized) {
            return false;
        }
    }
    return true;
}

bool acceptsInput(const Window& window) {
    for (const Window* w = &window; w != nullptr; w = windowTable().find(w->parent)) {
        if (!w->enabled) {
            return false;
        }
    }
    return true;
}

// Runs the procedure directly, before returning. An unknown handle yields 0, the same answer a
// procedure gives for many handled messages, so the result does not show whether the window
// exists.
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowTable().find(hwnd);
    if (window == nullptr) {
        return 0;
    }
    WNDPROC procedure = window->procedure;
    return procedure(hwnd, message, wParam, lParam);
}

HWND createWindow(const WindowSpec& request) {
    auto& table = windowTable();
    bool isChild = (request.style & WS_CHILD) != 0;
    Window* parent = table.find(request.parent);
    if (request.windowClass == nullptr || (isChild && parent == nullptr) ||
        (request.parent != nullptr && parent == nullptr)) {
        return nullptr;
    }

    auto window = std::make_unique<Window>();
    if (table.recordsDrawing) {
        // Every size the surface takes from here on starts its list afresh.
        window->surface.drawing().startRecording(0, 0, 0xFFFFFF);
    }
    window->windowClass = request.windowClass;
    window->procedure = request.windowClass->procedure;
    window->title = request.title;
    window->style = request.style & ~static_cast<DWORD>(WS_VISIBLE);
    window->enabled = (request.style & WS_DISABLED) == 0;
    window->isDialog = request.isDialog;
    if (isChild) {
        window->parent = request.parent;
        window->id = request.id;
        window->x = request.x;
        window->y = request.y;
        window->surface.resize(std::max(request.width, 0), std::max(request.height, 0));
    } else {
        window->owner = request.parent;
        NativeWindowSpec nativeSpec;
        nativeSpec.title = request.title;
        nativeSpec.x = request.x;
        nativeSpec.y = request.y;
        nativeSpec.width = std::max(request.width, 0);
        nativeSpec.height = std::max(request.height, 0);
        nativeSpec.isDialog = request.isDialog;
        nativeSpec.owner = parent != nullptr ? topLevelOf(parent)->native.get() : nullptr;
        window->native = backend().createWindow(nativeSpec);
        if (!window->native) {
            return nullptr;
        }
        window->surface.resize(window->native->clientWidth(), window->native->clientHeight());
        if (!window->enabled) {
            window->native->setEnabled(false);
        }
    }

    HWND hwnd = table.add(std::move(window)).handle;
    if (sendMessage(hwnd, WM_CREATE, 0, request.createParam) == -1) {
        destroyWindow(hwnd);
        return nullptr;
    }
    Window* created = table.find(hwnd);
    if (created == nullptr) {
        return nullptr;  // destroyed while handling WM_CREATE
    }
    sendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(created->surface.width(), created->surface.height()));
    if ((request.style & WS_VISIBLE) != 0) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return table.find(hwnd) != nullptr ? hwnd : nullptr;
}

// Owned windows go first, then WM_DESTROY is sent, then the children go, and the table entry is
// removed last. The destroying flag stops the recursion when a procedure calls DestroyWindow on
// the same window again.
void destroyWindow(HWND hwnd) {
    auto& table = windowTable();
    Window* window = table.find(hwnd);
    if (window == nullptr || window->destroying) {
        return;
    }
    window->destroying = true;
    // Handles, not pointers, are kept across the calls: any window procedure may destroy other windows.
    std::vector<HWND> owned;
    for (Window* other : table.windows()) {
        if (other->owner == hwnd) {
            owned.push_back(other->handle);
        }
    }
    for (HWND other : owned) {
        destroyWindow(other);
    }
    // Sent while the children still exist, so the handler can still reach its controls.
    sendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : handlesOf(table.children(hwnd))) {
        destroyWindow(child);
    }
    // The cleanup follows the last message to the window, so it also covers device contexts the
    // procedure obtained during WM_DESTROY. It comes before remove(), which frees the surface.
    messageQueue().forgetWindow(hwnd);
    releaseContextsOf(hwnd);
    table.remove(hwnd);
}

// The result tells whether the window exists, not its earlier state. Setting the state it already
// has returns true and sends no WM_ENABLE.
bool setWindowEnabled(HWND hwnd, bool enabled) {
    auto& table = windowTable();
    Window* window = table.find(hwnd);
    if (window == nullptr) {
        return false;
    }
    if (window->enabled == enabled) {
        return true;
    }
    window->enabled = enabled;
    if (window->native) {
        window->native->setEnabled(enabled);
    }
    if (!enabled) {
        // A disabled window loses the keyboard, together with its children.
        for (Window* focus = table.find(table.focus); focus != nullptr; focus = table.find(focus->parent)) {
            if (focus == window) {
                // Cleared directly, without WM_KILLFOCUS; the next SetFocus then finds no previous
                // window.
                table.focus = nullptr;
                break;
            }
        }
    }
    sendMessage(hwnd, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    return true;
}

// A minimised window gets a 0 by 0 surface whatever size is passed. The old update rectangle
// belongs to the old size, so it is emptied before the new one is marked. WM_SIZE comes last
// because its handler may destroy the window.
void applyClientSize(HWND hwnd, int width, int height, bool minimized) {
    Window* window = windowTable().find(hwnd);
    if (window == nullptr) {
        return;
    }
    window->minimized = minimized;
    window->surface.resize(minimized ? 0 : width, minimized ? 0 : height);
    window->update = RECT{0, 0, 0, 0};
    window->eraseOnPaint = false;
    // The resized surface has lost its picture, so all of it is repainted.
    invalidate(*window, nullptr, true);
    sendMessage(hwnd, WM_SIZE, minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELPARAM(window->surface.width(), window->surface.height()));
}

// ---- user.h ----

gdi::Surface* windowSurface(HWND hwnd) {
    // The pointer leads into the Window object and is valid only until that window is destroyed.
    Window* window = windowTable().find(hwnd);
    return window != nullptr ? &window->surface : nullptr;
}

HWND mainWindow() {
    for (Window* window : windowTable().windows()) {
        if (window->parent == nullptr && !window->isDialog) {
            return window->handle;
        }
    }
    return nullptr;
}

// Windows come in creation order and the last match wins, so with one dialog opened from another
// this is the newer one.
HWND activeDialog() {
    HWND dialog = nullptr;
    for (Window* window : windowTable().windows()) {
        if (window->isDialog) {
            dialog = window->handle;
        }
    }
    return dialog;
}

std::size_t liveWindowCount() {
    return windowTable().windows().size();
}

}  // namespace modlab::user

void modlab::recordDrawing() {
    user::windowTable().recordsDrawing = true;
}

using namespace modlab::user;

// An integer atom in place of the class name is refused, since the name is copied as a string
// below.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) ||
        windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName)) {
        return 0;
    }
    WindowClass entry;
    entry.name = windowClass->lpszClassName;
    entry.style = windowClass->style;
    entry.procedure = windowClass->lpfnWndProc;
    entry.instance = windowClass->hInstance;
    entry.background = windowClass->hbrBackground;
    return windowTable().registerClass(std::move(entry));
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE, LPVOID) {
    WindowSpec request;
    // An unknown class gives null here, which createWindow turns into a NULL result.
    request.windowClass = windowTable().findClass(className);
    request.title = windowName != nullptr ? windowName : "";
    request.style = style;
    bool isChild = (style & WS_CHILD) != 0;
    request.x = x == CW_USEDEFAULT ? 0 : x;
    // The default for x decides y as well: CW_USEDEFAULT with y 50 gives 0, 0. Width and height
    // work the same way, so a default width with height 200 gives a top-level window of 640 by
    // 480.
    request.y = x == CW_USEDEFAULT ? 0 : y;
    request.width = width == CW_USEDEFAULT ? (isChild ? 0 : defaultWidth) : width;
    request.height = width == CW_USEDEFAULT ? (isChild ? 0 : defaultHeight) : height;
    request.parent = parent;
    // For a child the menu argument carries the control id; for other windows it is ignored.
    request.id = isChild ? static_cast<int>(reinterpret_cast<std::uintptr_t>(menu)) : 0;
    // WM_CREATE's lParam stays 0: this layer has no CREATESTRUCT, and no program reads it.
    return createWindow(request);
}

// Returns whether the window was visible before, not whether the call worked, so FALSE can mean
// either hidden or unknown.
BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    Window* window = windowTable().find(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    bool wasVisible = window->visible;
    if (command == SW_HIDE) {
        window->visible = false;
        if (window->native) {
            window->native->show(false);
        } else if (Window* parent = windowTable().find(window->parent)) {
            invalidate(*parent, nullptr, true);  // uncovers what the child hid
        }
        return wasVisible ? TRUE : FALSE;
    }
    window->visible = true;
    // A child has no native window, so a minimise or restore command merely makes it visible.
    if (window->native) {
        if (!wasVisible) {
            window->native->show(true);
        }
        // The backend answers with Minimized or Restored, which resizes the surface and sends WM_SIZE.
        if (isMinimizeCommand(command)) {
            window->native->minimize();
        } else if (window->minimized) {
            window->native->restore();
        }
    }
    if (!wasVisible) {
        invalidate(*window, nullptr, true);
    }
    return wasVisible ? TRUE : FALSE;
}

// Sends WM_PAINT straight to the procedure, parent before children. The children are listed after
// the parent has painted, and one destroyed meanwhile is skipped by the handle check.
BOOL WINAPI UpdateWindow(HWND hwnd) {
    Window* window = windowTable().find(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    if (window->needsPaint() && isShown(*window)) {
        sendMessage(hwnd, WM_PAINT, 0, 0);
    }
    for (HWND child : handlesOf(windowTable().children(hwnd))) {
        UpdateWindow(child);
    }
    return TRUE;
}

// Also TRUE for a window already being destroyed, where destroyWindow returns at once.
BOOL WINAPI DestroyWindow(HWND hwnd) {
    if (windowTable().find(hwnd) == nullptr) {
        return FALSE;
    }
    destroyWindow(hwnd);
    return TRUE;
}

// A program that wants to stay open on WM_CLOSE has to handle it itself. The 0 for other messages
// lets WM_CREATE succeed, since only -1 cancels creation.
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            // Validates, so that a window that does not paint is not asked again and again.
            PAINTSTRUCT paint;
            if (BeginPaint(hwnd, &paint) != nullptr) {
                EndPaint(hwnd, &paint);
            }
            return 0;
        }
        default:
            return 0;
    }
}

// NULL means either that nothing had the focus or that the window was refused as unknown or
// disabled.
HWND WINAPI SetFocus(HWND hwnd) {
    auto& table = windowTable();
    HWND previous = table.find(table.focus) != nullptr ? table.focus : nullptr;
    if (hwnd != nullptr) {
        Window* window = table.find(hwnd);
        if (window == nullptr || !acceptsInput(*window)) {
            return nullptr;
        }
    }
    if (hwnd == previous) {
        return previous;
    }
    // Stored before any message goes out, so the WM_KILLFOCUS handler already sees the new focus.
    // If that handler moves the focus or destroys the new window, the check below leaves
    // WM_SETFOCUS out.
    table.focus = hwnd;
    if (previous != nullptr) {
        sendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd != nullptr && table.focus == hwnd) {
        sendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

// The rectangle starts at 0, 0, so right and bottom equal the surface size. It is empty while the
// window is minimised, because applyClientSize has shrunk the surface to nothing.
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* window = windowTable().find(hwnd);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, window->surface.width(), window->surface.height()};
    return TRUE;
}
