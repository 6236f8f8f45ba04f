// What the dialog box and its two control classes (the push button and the read-only multi-line edit)
// share: the classes' registration and the open dialog's font and base units. They draw with the gdi
// layer's control look, straight onto their own window surface; nothing here sends messages.
#pragma once

#include <memory>

#include "gdi/control_drawing.h"
#include "gdi/font.h"
#include "gdi/surface.h"
#include "user/backend.h"
#include "win32.h"

namespace modlab::dialog {

// The bits of a button's style that say which kind of button it is (BS_PUSHBUTTON, BS_DEFPUSHBUTTON, ...).
inline constexpr DWORD buttonTypeMask = 0x0F;

// The font a dialog's template names and the base units measured from the font actually used.
struct DialogFont {
    std::shared_ptr<const gdi::Font> font;
    int baseX = 0;  // average width of "A".."Z" and "a".."z", rounded
    int baseY = 0;  // cell height
    int toPixelsX(int dialogUnits) const { return dialogUnits * baseX / 4; }
    int toPixelsY(int dialogUnits) const { return dialogUnits * baseY / 8; }
};

// The window procedures of the two control classes.
LRESULT CALLBACK pushButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK editControlProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

class EditModel;
// The model behind an edit control, for checks from outside the control; nullptr for any other handle.
const EditModel* editModelOf(HWND edit);
// An edit control as its dialog's native window may offer it: its text area on the dialog, its lines as
// drawn and the first one shown. An empty scrolled text for any other handle.
DialogControl scrolledTextOf(HWND edit);

// Registers the "BUTTON" and "EDIT" classes with the window layer once; false when that failed.
bool registerControlClasses();
// The font of the dialog that `control` lies in, or nullptr when it lies in none.
const DialogFont* dialogFontOf(HWND control);
// The Shift, Control and Alt state that came with the key message taken last (KeyModifier bits).
unsigned keyModifiers();

// The controls draw with the look the platform's controls share.
namespace colors = gdi::controlColors;
using gdi::drawFocusMark;
using gdi::drawFrame;
using gdi::fillRect;

}  // namespace modlab::dialog
