// The narrow interface between the window layer (user/) and a host: an OS window for each top-level
// window, presenting its pixels, input events, waiting with a time-out, a monotonic clock, the screen's
// size and a modal message box; and the two facts every backend shares: the nominal window frame and how
// an entry point starts the program. The window layer never sees SDL; a backend never sees HWNDs or
// messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "picture_description.h"
#include "win32.h"

namespace modlab {

// The frame around a window's client area, in pixels.
struct WindowFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// The frame of a Windows window: a backend takes it off a framed window's outer size where the host
// tells no frame of its own, so that a 1000 x 700 window has a 984 x 661 client area.
inline constexpr WindowFrame nominalFrame{8, 31, 8, 8};

// What a window layer asks for when it opens a top-level window.
struct NativeWindowSpec {
    std::string title;
    // Position of the outer frame in screen pixels, or, with an owner, of the client area in the
    // owner's client coordinates (dialogs).
    int x = 0;
    int y = 0;
    // Outer size of a framed window (the frame is taken off), or the exact client size of a dialog.
    int width = 0;
    int height = 0;
    bool isDialog = false;
    struct NativeWindow* owner = nullptr;
};

enum class KeyModifier : unsigned { None = 0, Shift = 1, Control = 2, Alt = 4 };

struct BackendEvent {
    enum class Kind {
        KeyDown,         // virtualKey, repeat, modifiers
        KeyUp,           // virtualKey, modifiers
        Text,            // character: the code point of one character typed
        Resized,         // width, height: the new client size (never 0 x 0; see Minimized)
        Minimized,       // the window was minimised
        Restored,        // width, height: the client size after a restore
        CloseRequested,  // close button, Alt+F4 or the window manager
        Exposed,         // the window was uncovered: present again, no repaint needed
        MouseDown,       // x, y in client pixels, button 1 = left
        MouseUp,
        MouseMove,
        MouseWheel,  // wheelDelta: positive away from the user, 120 per notch
        // The user or the system asks the program to end (an interrupt from the terminal, the session
        // ending); `window` is the main window (the top-level window with no owner), which is closed even
        // while a modal dialog has disabled it.
        QuitRequested,
        // line: the dialog's scrolled text is to show this line first (the host showed it in its own
        // copy of the text: the browser page's Find, a screen reader, the keys of the page's dialog).
        TextScrolled,
    };
    Kind kind = Kind::KeyDown;
    struct NativeWindow* window = nullptr;
    int virtualKey = 0;
    bool repeat = false;
    unsigned modifiers = 0;
    char32_t character = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int button = 0;
    int wheelDelta = 0;
    int line = 0;
};

// A dialog's control as a backend may offer it beside the drawn one (the browser page's own controls
// over the dialog's picture): a push button, or a text longer than its view, with its lines as drawn.
struct DialogControl {
    enum class Kind { PushButton, ScrolledText };
    // A piece of a line between tabs, from `left` to `right` pixels of the line's left edge.
    struct Run {
        std::string text;  // UTF-8
        int left = 0, right = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };
    struct Line {
        std::vector<Run> runs;
        bool wrapped = false;  // the text goes on at the next line without a line break
        friend bool operator==(const Line&, const Line&) = default;
    };
    Kind kind = Kind::PushButton;
    // In the dialog's client pixels: the button, or the area the text's lines are drawn in.
    int x = 0, y = 0, width = 0, height = 0;
    std::string label;  // a push button's, UTF-8
    // A scrolled text: every line as wrapped, the height of one, the first the view shows and how many
    // whole lines it shows.
    std::vector<Line> lines;
    int lineHeight = 0;
    int firstVisibleLine = 0;
    int pageLines = 0;
    friend bool operator==(const DialogControl&, const DialogControl&) = default;
};

// One OS window. The window layer owns it through the unique_ptr that Backend::createWindow returns.
struct NativeWindow {
    virtual ~NativeWindow() = default;
    // The client size the host actually gave the window.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    virtual void show(bool visible) = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The surface's pixels changed; the backend presents them when it chooses (at most once per display
    // refresh, and always before the program waits). The surface outlives the window object.
    virtual void surfaceChanged(const gdi::Surface& surface) = 0;
    // Disabled windows receive no input (a modal dialog's owner).
    virtual void setEnabled(bool enabled) = 0;
    // A dialog's controls, told once it shows and again whenever they change (its text scrolled), for a
    // host that offers controls of its own; the others have no use for them.
    virtual void showControls(const std::vector<DialogControl>& /*controls*/) {}
};

class Backend {
  public:
    virtual ~Backend() = default;

    virtual std::unique_ptr<NativeWindow> createWindow(const NativeWindowSpec& request) = 0;

    // Takes the next input event without blocking; false when there is none.
    virtual bool pollEvent(BackendEvent& event) = 0;
    // Presents what changed, then blocks until an event may be available or the clock reaches
    // deadlineNanoseconds (a value from nowNanoseconds); a negative deadline waits without limit.
    virtual void waitForEvent(std::int64_t deadlineNanoseconds) = 0;
    // Monotonic clock in nanoseconds.
    virtual std::int64_t nowNanoseconds() = 0;
    // The high-resolution counter behind QueryPerformanceCounter: frequency in ticks per second
    // (0: there is no counter) and the current count.
    virtual std::int64_t performanceFrequency() = 0;
    virtual std::int64_t performanceCount() = 0;
    // Whether the host grants one more timer (SetTimer fails when it does not).
    virtual bool grantTimer() = 0;
    // The width of a maximised window's client area (GetSystemMetrics SM_CXFULLSCREEN).
    virtual int fullScreenClientWidth() = 0;
    // A simple modal box; returns the Win32 answer code (IDOK, IDRETRY, IDCANCEL, ...).
    virtual int messageBox(NativeWindow* owner, const std::string& text, const std::string& caption,
                           unsigned type) = 0;
    // Text for the clipboard (Ctrl+C in an edit control).
    virtual void setClipboardText(const std::string& text) = 0;
};

// The backend in use. The window layer calls through it; main() or a test installs one.
Backend& backend();
void installBackend(std::unique_ptr<Backend> backend);

// What the main window's picture means (picture_description.h). An entry point whose host reads it (the
// page's panel, the capture tool's --data) installs the program's describePicture; a backend then reads
// currentDescription() whenever it shows or writes a picture, as often as it likes: the program is asked
// again only when it may have run since (it waited, or looked at its queue), so the description is its
// state as it stands, even after a change that drew nothing (a pause). Empty without a describer.
using Describer = void (*)(PictureDescription& description);
void installDescriber(Describer describer);
const PictureDescription& currentDescription();

// Runs the program as Windows starts it and returns what its WinMain returns: an instance handle that is
// not NULL and stays the same, no previous instance, an empty command line, SW_SHOWDEFAULT. Every entry
// point calls it once its backend is installed. Inline, so that the call to WinMain lies in the entry
// point's own object file, which the linker reads before the program's library.
inline int runWinMain() {
    static char instanceToken;
    char commandLine[] = "";
    return WinMain(reinterpret_cast<HINSTANCE>(&instanceToken), nullptr, commandLine, SW_SHOWDEFAULT);
}

}  // namespace modlab
