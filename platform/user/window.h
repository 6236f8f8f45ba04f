// The window layer's inside: window classes, window objects and the table that owns them, for the files
// of this layer (and the dialog code built on it). A window is found only through its handle, so a stale
// or made-up HWND is never dereferenced. Programs never include this; they use win32.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "user/backend.h"
#include "win32.h"

namespace modlab::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    std::string title;
    DWORD style = 0;
    HWND parent = nullptr;  // set for child windows (WS_CHILD)
    HWND owner = nullptr;   // set for owned top-level windows (dialogs)
    int id = 0;             // a child's control id (the HMENU argument of CreateWindowExA)
    int x = 0, y = 0;       // a child's position in its parent's client area
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool isDialog = false;
    bool destroying = false;
    // The update region, kept as its bounding rectangle; empty when left >= right or top >= bottom.
    RECT update{0, 0, 0, 0};
    bool eraseOnPaint = false;
    // The client-area pixels. Declared before the native window so that the native window, which may
    // hold on to the surface for presenting, goes first.
    gdi::Surface surface;
    std::unique_ptr<NativeWindow> native;  // top-level windows only

    bool needsPaint() const { return update.left < update.right && update.top < update.bottom; }
};

// What createWindow needs; CreateWindowExA fills it from its arguments, the dialog code from a template.
struct WindowSpec {
    const WindowClass* windowClass = nullptr;
    std::string title;
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;   // for WS_CHILD; otherwise the owner
    int id = 0;              // a child's control id
    bool isDialog = false;   // a dialog: the backend gives it exactly width x height as client area
    LPARAM createParam = 0;  // the lParam of WM_CREATE
};

class WindowTable {
  public:
    ATOM registerClass(WindowClass windowClass);  // 0 when the name is taken
    const WindowClass* findClass(LPCSTR nameOrAtom) const;

    Window* find(HWND hwnd) const;
    Window* findByNative(const NativeWindow* native) const;
    Window& add(std::unique_ptr<Window> window);  // gives it a fresh handle
    void remove(HWND hwnd);
    // Live windows in creation order (handles grow with every window and are never reused).
    std::vector<Window*> windows() const;
    std::vector<Window*> children(HWND parent) const;

    HWND focus = nullptr;
    // Windows made from now on keep a display list of what is drawn on them (recordDrawing()).
    bool recordsDrawing = false;
    // Device contexts handed out by GetDC or BeginPaint and not yet released, with their window.
    std::map<HDC, HWND> openContexts;

  private:
    std::map<std::string, std::unique_ptr<WindowClass>> classes_;  // keyed by the lower-case name
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows_;
    std::uintptr_t nextHandle_ = 0x1000;
    ATOM nextAtom_ = 0xC000;
};

WindowTable& windowTable();

// ---- Operations shared by the Win32 functions and the dialog code ----

// Creates the window, sends WM_CREATE and WM_SIZE; NULL when WM_CREATE returns -1 or the class is null.
HWND createWindow(const WindowSpec& request);
void destroyWindow(HWND hwnd);
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Enables or disables a window for input (a modal dialog disables its owner).
bool setWindowEnabled(HWND hwnd, bool enabled);
// The top-level window that a window belongs to (itself for a top-level window).
Window* topLevelOf(Window* window);
// True when the window and all its parents are visible and none is minimised.
bool isShown(const Window& window);
// True when the window and all its parents are enabled.
bool acceptsInput(const Window& window);
// Marks the whole client area (rect nullptr) or part of it for repainting.
void invalidate(Window& window, const RECT* rect, bool erase);
// Copies child windows onto their top-level window's surface and tells its native window to present.
void presentWindow(Window& window);
// Sizes the surface to the native window's client area and tells the program (WM_SIZE).
void applyClientSize(HWND hwnd, int width, int height, bool minimized);

}  // namespace modlab::user
