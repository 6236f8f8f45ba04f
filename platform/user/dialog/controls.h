// What the dialog box and its two control classes (the push button and the read-only multi-line edit)
// share: the classes' registration, the open dialog's font and base units, and the colours and fills
// they draw with. Controls draw straight onto their own window surface; nothing here sends messages.
#pragma once

#include <memory>

#include "gdi/font.h"
#include "gdi/surface.h"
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

// Registers the "BUTTON" and "EDIT" classes with the window layer once; false when that failed.
bool registerControlClasses();
// The font of the dialog that `control` lies in, or nullptr when it lies in none.
const DialogFont* dialogFontOf(HWND control);
// The Shift, Control and Alt state that came with the key message taken last (KeyModifier bits).
unsigned keyModifiers();

namespace colors {
inline constexpr gdi::Color face = 0xF0F0F0;
inline constexpr gdi::Color text = 0x000000;
inline constexpr gdi::Color border = 0x7A7A7A;
inline constexpr gdi::Color buttonFace = 0xE1E1E1;
inline constexpr gdi::Color buttonBorder = 0xADADAD;
inline constexpr gdi::Color defaultButtonBorder = 0xD77800;  // the platform's accent blue
inline constexpr gdi::Color pressedFace = 0xF7E4CC;
inline constexpr gdi::Color selection = 0xD77800;
inline constexpr gdi::Color selectedText = 0xFFFFFF;
inline constexpr gdi::Color scrollTrack = 0xE8E8E8;
inline constexpr gdi::Color scrollThumb = 0xC2C2C2;
inline constexpr gdi::Color scrollArrow = 0x606060;
inline constexpr gdi::Color disabledArrow = 0xBFBFBF;
}  // namespace colors

// Fills [left, right) x [top, bottom), clipped to the surface.
void fillRect(gdi::Surface& surface, int left, int top, int right, int bottom, gdi::Color color);
// A one-pixel outline just inside [left, right) x [top, bottom).
void drawFrame(gdi::Surface& surface, int left, int top, int right, int bottom, gdi::Color color);
// A dotted one-pixel outline, the keyboard focus mark.
void drawFocusMark(gdi::Surface& surface, int left, int top, int right, int bottom, gdi::Color color);

}  // namespace modlab::dialog
