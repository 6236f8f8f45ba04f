// The look the platform's own controls share: the colours of dialogs, push buttons, edit controls and a
// backend's message box, and the plain fills they are drawn with. Drawn straight onto a surface, with no
// device context and no raster operation; it knows nothing of windows.
#pragma once

#include "gdi/surface.h"

namespace modlab::gdi {

namespace controlColors {
inline constexpr Color face = 0xF0F0F0;
inline constexpr Color text = 0x000000;
inline constexpr Color border = 0x7A7A7A;
inline constexpr Color buttonFace = 0xE1E1E1;
inline constexpr Color buttonBorder = 0xADADAD;
inline constexpr Color defaultButtonBorder = 0xD77800;  // the platform's accent blue
inline constexpr Color pressedFace = 0xF7E4CC;
inline constexpr Color selection = 0xD77800;
inline constexpr Color selectedText = 0xFFFFFF;
inline constexpr Color scrollTrack = 0xE8E8E8;
inline constexpr Color scrollThumb = 0xC2C2C2;
inline constexpr Color scrollArrow = 0x606060;
inline constexpr Color disabledArrow = 0xBFBFBF;
}  // namespace controlColors

// Fills [left, right) x [top, bottom), clipped to the surface; the texts it covers no longer show.
void fillRect(Surface& surface, int left, int top, int right, int bottom, Color color);
// A one-pixel outline just inside [left, right) x [top, bottom).
void drawFrame(Surface& surface, int left, int top, int right, int bottom, Color color);
// A dotted one-pixel outline, the keyboard focus mark.
void drawFocusMark(Surface& surface, int left, int top, int right, int bottom, Color color);

}  // namespace modlab::gdi
