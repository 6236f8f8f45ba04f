// SDL's keys and text to and from the codes the window layer uses: Win32 virtual-key codes and code page
// 1252 strings. Pure functions with no SDL state, so they can be checked without a display.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace modlab::sdl {

// The VK_ code for a key, or 0 for a key the programs cannot name. Letters and digits are taken from the
// keycode (what the layout prints on the key) and, on layouts without Latin letters, from the scancode.
int virtualKeyFor(SDL_Keycode keycode, SDL_Scancode scancode);

// KeyModifier bits for SDL's modifier state.
unsigned keyModifiersFor(Uint16 sdlModifiers);

// The code page 1252 bytes for UTF-8 text; characters that the code page cannot show, and malformed
// sequences, are dropped.
std::string windows1252FromUtf8(std::string_view utf8);

// UTF-8 for code page 1252 text (for SDL's message box and clipboard). The five bytes the code page
// leaves undefined become U+FFFD.
std::string utf8FromWindows1252(std::string_view text);

}  // namespace modlab::sdl
