// The read-only multi-line edit control: draws the wrapped text with the selection and the caret, a
// border and a vertical scroll bar (arrows, track and thumb, all clickable); keys and the mouse move the
// caret, select and scroll; the wheel scrolls; Ctrl+C copies the selection. Typing changes nothing.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "user/backend.h"
#include "user/dialog/controls.h"
#include "user/dialog/edit_model.h"
#include "user/window.h"

namespace modlab::dialog {
namespace {

constexpr int scrollBarWidth = 17;  // the platform's SM_CXVSCROLL
constexpr int borderWidth = 1;
constexpr int textMarginX = 3;
constexpr int textMarginY = 1;
// This is both the least thumb height and the track length that must be exceeded for a thumb to
// appear, which keeps the bounds of the clamp in thumbOf in order.
constexpr int minimumThumb = 8;
constexpr int wheelNotch = 120;
constexpr int linesPerNotch = 3;
constexpr WPARAM leftButtonFlag = 0x0001;  // MK_LBUTTON

// State of one edit window, from WM_CREATE to WM_DESTROY. The model does no drawing and measures
// text through its own shared reference to the font, so wrapping and caret positions use the same
// widths as the drawn text.
struct EditControl {
    explicit EditControl(const DialogFont& dialogFont)
        : font(dialogFont.font),
          model([measured = dialogFont.font](std::string_view text) { return measured->textWidth(text); },
                8 * dialogFont.baseX) {}  // tab stops every 32 dialog units

    std::shared_ptr<const gdi::Font> font;
    EditModel model;
    // mouseDown sets one of these two flags to tell mouseMove what a drag means. A button release,
    // a focus change or a move without the button clears both.
    bool selecting = false;
    bool draggingThumb = false;
    int thumbGrab = 0;  // pointer's distance from the thumb's top while dragging it
    // Wheel movement short of a full notch, carried to the next message; its size stays below
    // wheelNotch.
    int wheelRemainder = 0;
};

std::map<HWND, std::unique_ptr<EditControl>>& editControls() {
    static std::map<HWND, std::unique_ptr<EditControl>> controls;
    return controls;
}

EditControl* findEdit(HWND edit) {
    const auto found = editControls().find(edit);
    return found == editControls().end() ? nullptr : found->second.get();
}

// Pixel positions on the window's surface, with right and bottom edges exclusive. Nothing caches
// them: painting, scrolling and hit testing each derive them from the current surface, so they
// agree after a resize.
struct Layout {
    int textLeft, textTop, textRight, textBottom;
    int barLeft, barTop, barBottom;
    int arrowHeight;
    int lineHeight;
};

// The max calls keep every extent from going negative in a tiny window. A 200 by 100 surface gives
// a bar from x 182, y 1 to 99, with arrows 17 high, and a text area from (4, 2) to (179, 98).
Layout layoutOf(const gdi::Surface& surface, const EditControl& control) {
    Layout l{};
    l.barLeft = std::max(surface.width() - borderWidth - scrollBarWidth, 0);
    l.barTop = borderWidth;
    l.barBottom = std::max(surface.height() - borderWidth, l.barTop);
    // On a short bar the arrows share the height, so they never overlap: a bar 20 high gets two
    // arrows of 10 and no track.
    l.arrowHeight = std::min(scrollBarWidth, (l.barBottom - l.barTop) / 2);
    l.textLeft = borderWidth + textMarginX;
    l.textTop = borderWidth + textMarginY;
    l.textRight = std::max(l.barLeft - textMarginX, l.textLeft);
    l.textBottom = std::max(surface.height() - borderWidth - textMarginY, l.textTop);
    // At least 1, because the height is a divisor in relayout and the mouse code and the step of
    // the row loop in paintEdit.
    l.lineHeight = std::max(control.font->metrics().height, 1);
    return l;
}

// The thumb's top and height on the track; height 0 when everything fits (no thumb).
struct Thumb {
    int top = 0;
    int height = 0;
};

Thumb thumbOf(const Layout& l, const EditModel& model) {
    const int trackTop = l.barTop + l.arrowHeight;
    const int trackLength = l.barBottom - l.arrowHeight - trackTop;
    const int maxFirst = model.maxFirstVisibleLine();
    // The test for maxFirst also protects the division by it below.
    if (maxFirst == 0 || trackLength <= minimumThumb) {
        return {};
    }
    const int lines = model.lineCount();
    const int height =
        std::clamp(static_cast<int>(static_cast<long long>(trackLength) * model.pageLines() / lines),
                   minimumThumb, trackLength);
    const int top = trackTop + static_cast<int>(static_cast<long long>(trackLength - height) *
                                                model.firstVisibleLine() / maxFirst);
    return {top, height};
}

void relayout(HWND edit, EditControl& control) {
    const user::Window* window = user::windowTable().find(edit);
    if (window == nullptr) {
        return;
    }
    const Layout l = layoutOf(window->surface, control);
    // Only whole lines count as a page: a text area 96 high with lines of 13 gives 7, although
    // paintEdit also draws the cut eighth line.
    control.model.setLayout(l.textRight - l.textLeft, (l.textBottom - l.textTop) / l.lineHeight);
}

// One line of text at `top` on the text area, tabs expanded, the selected part highlighted.
void drawLine(gdi::Surface& area, const EditControl& control, const EditModel::Line& line, int top,
              bool showSelection) {
    const EditModel& model = control.model;
    const std::size_t selectionStart = showSelection ? model.selectionStart() : 0;
    const std::size_t selectionEnd = showSelection ? model.selectionEnd() : 0;
    const int height = control.font->metrics().height;
    for (const EditModel::Run& run : model.runsOf(line, selectionStart, selectionEnd)) {
        const gdi::Color background = run.selected ? colors::selection : colors::face;
        if (run.tab) {
            fillRect(area, run.left, top, run.right, top + height, background);
        } else {
            gdi::drawTextRun(*control.font, area, run.left, top,
                             std::string_view(model.text()).substr(run.start, run.end - run.start),
                             run.selected ? colors::selectedText : colors::text, background);
        }
    }
}

// Four rows, 1, 3, 5 and 7 pixels wide from the tip. Both directions cover the same rows, centerY
// - 2 to centerY + 1; only the end holding the tip differs.
void drawArrow(gdi::Surface& surface, int left, int top, int size, bool up, gdi::Color color) {
    const int centerX = left + size / 2;
    const int centerY = top + size / 2;
    for (int row = 0; row < 4; ++row) {
        const int y = up ? centerY - 2 + row : centerY + 1 - row;
        fillRect(surface, centerX - row, y, centerX + row + 1, y + 1, color);
    }
}

void paintEdit(user::Window& window, const EditControl& control) {
    gdi::Surface& surface = window.surface;
    const EditModel& model = control.model;
    const Layout l = layoutOf(surface, control);
    const bool focused = user::windowTable().focus == window.handle;
    surface.fill(colors::face);

    // The text is drawn on a surface of the text area's size, which clips it there.
    gdi::Surface area(l.textRight - l.textLeft, l.textBottom - l.textTop, colors::face);
    if (surface.drawing().recording()) {
        area.drawing().startRecording(area.width(), area.height(), colors::face);
    }
    for (int row = 0; row * l.lineHeight < area.height(); ++row) {
        const int index = model.firstVisibleLine() + row;
        if (index >= model.lineCount()) {
            break;
        }
        drawLine(area, control, model.lines()[static_cast<std::size_t>(index)], row * l.lineHeight, focused);
    }
    if (focused) {
        const int caretLine = model.lineOf(model.caret());
        const int caretTop = (caretLine - model.firstVisibleLine()) * l.lineHeight;
        const int caretX = model.xOf(model.lines()[static_cast<std::size_t>(caretLine)], model.caret());
        fillRect(area, caretX, caretTop, caretX + 1, caretTop + l.lineHeight, colors::text);
    }
    gdi::copyOnto(area, surface, l.textLeft, l.textTop);

    // The scroll bar: two arrow boxes and the track with its thumb; arrows grey when nothing scrolls.
    const bool scrolls = model.maxFirstVisibleLine() > 0;
    const int barRight = l.barLeft + scrollBarWidth;
    fillRect(surface, l.barLeft, l.barTop, barRight, l.barBottom, colors::scrollTrack);
    const gdi::Color arrow = scrolls ? colors::scrollArrow : colors::disabledArrow;
    drawArrow(surface, l.barLeft, l.barTop, std::min(scrollBarWidth, l.arrowHeight * 2), true, arrow);
    drawArrow(surface, l.barLeft, l.barBottom - l.arrowHeight, std::min(scrollBarWidth, l.arrowHeight * 2),
              false, arrow);
    const Thumb thumb = thumbOf(l, model);
    if (thumb.height > 0) {
        fillRect(surface, l.barLeft + 2, thumb.top, barRight - 2, thumb.top + thumb.height,
                 colors::scrollThumb);
    }
    drawFrame(surface, 0, 0, surface.width(), surface.height(), colors::border);
}

// When `known` comes back false the returned Left is only a filler, so the caller must test
// `known` before moving.
EditModel::Move moveForKey(WPARAM key, bool control, bool& known) {
    known = true;
    switch (key) {
        case VK_LEFT:
            return EditModel::Move::Left;
        case VK_RIGHT:
            return EditModel::Move::Right;
        case VK_UP:
            return EditModel::Move::Up;
        case VK_DOWN:
            return EditModel::Move::Down;
        case VK_PRIOR:
            return EditModel::Move::PageUp;
        case VK_NEXT:
            return EditModel::Move::PageDown;
        case VK_HOME:
            return control ? EditModel::Move::TextStart : EditModel::Move::LineStart;
        case VK_END:
            return control ? EditModel::Move::TextEnd : EditModel::Move::LineEnd;
        default:
            known = false;
            return EditModel::Move::Left;
    }
}

void keyDown(HWND edit, EditControl& control, WPARAM key) {
    const unsigned modifiers = keyModifiers();
    const bool shift = (modifiers & static_cast<unsigned>(KeyModifier::Shift)) != 0;
    const bool ctrl = (modifiers & static_cast<unsigned>(KeyModifier::Control)) != 0;
    // Handled before the movement keys and left early even with nothing selected, in which case
    // the clipboard keeps its content.
    if (ctrl && (key == 'C' || key == VK_INSERT)) {
        if (control.model.hasSelection()) {
            backend().setClipboardText(control.model.selectedText());
        }
        return;
    }
    bool known = false;
    const EditModel::Move move = moveForKey(key, ctrl, known);
    if (known) {
        control.model.move(move, shift);
        InvalidateRect(edit, nullptr, FALSE);
    }
}

void mouseDown(HWND edit, EditControl& control, int x, int y) {
    const user::Window* window = user::windowTable().find(edit);
    if (window == nullptr) {
        return;
    }
    const Layout l = layoutOf(window->surface, control);
    EditModel& model = control.model;
    if (x >= l.barLeft) {
        const Thumb thumb = thumbOf(l, model);
        if (y < l.barTop + l.arrowHeight) {
            model.scrollBy(-1);
        } else if (y >= l.barBottom - l.arrowHeight) {
            model.scrollBy(1);
        } else if (thumb.height > 0 && y < thumb.top) {
            // A page may be 0 in a window lower than one line; a click on the track then still
            // scrolls by 1.
            model.scrollBy(-std::max(model.pageLines(), 1));
        } else if (thumb.height > 0 && y >= thumb.top + thumb.height) {
            model.scrollBy(std::max(model.pageLines(), 1));
        } else if (thumb.height > 0) {
            control.draggingThumb = true;
            // Remembering where the thumb was gripped keeps it from jumping: pressed at y 50 with
            // its top at 44, it stays 6 below the pointer's grip point's origin.
            control.thumbGrab = y - thumb.top;
        }
    } else {
        const bool extend = (keyModifiers() & static_cast<unsigned>(KeyModifier::Shift)) != 0;
        // Integer division rounds toward zero, so a press just above the text would land on row 0;
        // the extra 1 makes it the row above. The model accepts lines outside the text and takes
        // its start or end.
        model.click(model.firstVisibleLine() + (y - l.textTop) / l.lineHeight - (y < l.textTop ? 1 : 0),
                    x - l.textLeft, extend);
        control.selecting = true;
    }
    InvalidateRect(edit, nullptr, FALSE);
}

void mouseMove(HWND edit, EditControl& control, int x, int y, bool buttonDown) {
    // A move without the button ends any drag, so a release this control did not receive cannot
    // leave one running.
    if (!buttonDown) {
        control.selecting = control.draggingThumb = false;
        return;
    }
    const user::Window* window = user::windowTable().find(edit);
    if (window == nullptr) {
        return;
    }
    const Layout l = layoutOf(window->surface, control);
    EditModel& model = control.model;
    if (control.draggingThumb) {
        const Thumb thumb = thumbOf(l, model);
        const int trackTop = l.barTop + l.arrowHeight;
        const int travel = l.barBottom - l.arrowHeight - trackTop - thumb.height;
        if (travel > 0) {
            const long long offset = std::clamp(y - control.thumbGrab - trackTop, 0, travel);
            // The reverse of thumbOf, rounded to the nearest line. With a travel of 52 and 32 as
            // the last first line, an offset of 40 gives (1280 + 26) / 52 = 25.
            model.scrollTo(static_cast<int>((offset * model.maxFirstVisibleLine() + travel / 2) / travel));
        }
    } else if (control.selecting) {
        const int row = y >= l.textTop ? (y - l.textTop) / l.lineHeight : (y - l.textTop) / l.lineHeight - 1;
        model.drag(model.firstVisibleLine() + row, x - l.textLeft);
    } else {
        return;
    }
    InvalidateRect(edit, nullptr, FALSE);
}

}  // namespace

// The control keeps ownership, so the pointer is good only until the window's WM_DESTROY; other
// windows give nullptr.
const EditModel* editModelOf(HWND edit) {
    const EditControl* control = findEdit(edit);
    return control != nullptr ? &control->model : nullptr;
}

DialogControl scrolledTextOf(HWND edit) {
    DialogControl text;
    text.kind = DialogControl::Kind::ScrolledText;
    const user::Window* window = user::windowTable().find(edit);
    const EditControl* control = findEdit(edit);
    if (window == nullptr || control == nullptr) {
        return text;
    }
    const Layout l = layoutOf(window->surface, *control);
    const EditModel& model = control->model;
    text.x = window->x + l.textLeft;
    text.y = window->y + l.textTop;
    text.width = l.textRight - l.textLeft;
    text.height = l.textBottom - l.textTop;
    text.lineHeight = l.lineHeight;
    text.firstVisibleLine = model.firstVisibleLine();
    text.pageLines = model.pageLines();
    for (const EditModel::Line& line : model.lines()) {
        DialogControl::Line& shown = text.lines.emplace_back();
        shown.wrapped = line.next == line.end && line.next < model.text().size();
        for (const EditModel::Run& run : model.runsOf(line, 0, 0)) {
            if (!run.tab) {
                shown.runs.push_back(
                    {model.text().substr(run.start, run.end - run.start), run.left, run.right});
            }
        }
    }
    return text;
}

LRESULT CALLBACK editControlProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    EditControl* control = findEdit(edit);
    switch (message) {
        case WM_CREATE: {
            const DialogFont* font = dialogFontOf(edit);
            if (font == nullptr) {
                return -1;  // an edit control lives only in a dialog of this layer
            }
            editControls()[edit] = std::make_unique<EditControl>(*font);
            return 0;
        }
        case WM_DESTROY:
            editControls().erase(edit);
            return 0;
        default:
            break;
    }
    if (control == nullptr) {
        return DefWindowProcA(edit, message, wParam, lParam);
    }
    switch (message) {
        case WM_SIZE:
            relayout(edit, *control);
            InvalidateRect(edit, nullptr, FALSE);
            return 0;
        case WM_SETTEXT:
            control->model.setText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
            relayout(edit, *control);
            InvalidateRect(edit, nullptr, FALSE);
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(edit, &paint) != nullptr) {
                if (user::Window* window = user::windowTable().find(edit)) {
                    paintEdit(*window, *control);
                }
                EndPaint(edit, &paint);
            }
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            control->selecting = control->draggingThumb = false;
            InvalidateRect(edit, nullptr, FALSE);
            return 0;
        case WM_KEYDOWN:
            keyDown(edit, *control, wParam);
            return 0;
        case WM_CHAR:
            return 0;  // read-only: typing changes nothing
        case WM_LBUTTONDOWN:
            SetFocus(edit);
            mouseDown(edit, *control, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_MOUSEMOVE:
            mouseMove(edit, *control, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                      (wParam & leftButtonFlag) != 0);
            return 0;
        case WM_LBUTTONUP:
            control->selecting = control->draggingThumb = false;
            return 0;
        case WM_VSCROLL:
            // The thumb put at a line: the host showed that line first in its own copy of the text.
            if (LOWORD(wParam) == SB_THUMBPOSITION) {
                control->model.scrollTo(HIWORD(wParam));
                InvalidateRect(edit, nullptr, FALSE);
            }
            return 0;
        case WM_MOUSEWHEEL: {
            control->wheelRemainder += static_cast<short>(HIWORD(wParam));
            const int notches = control->wheelRemainder / wheelNotch;
            control->wheelRemainder -= notches * wheelNotch;
            control->model.scrollBy(-notches * linesPerNotch);
            InvalidateRect(edit, nullptr, FALSE);
            return 0;
        }
        default:
            return DefWindowProcA(edit, message, wParam, lParam);
    }
}

}  // namespace modlab::dialog
