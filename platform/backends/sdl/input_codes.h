// SDL's keys and text to the codes the window layer uses: Win32 virtual-key codes and the characters
// typed. Pure functions with no SDL state, so they can be checked without a display.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

namespace modlab::sdl {

// The VK_ code for a key, or 0 for a key the programs cannot name. Letters and digits are taken from the
// keycode (what the layout prints on the key) and, on layouts without Latin letters, from the scancode.
int virtualKeyFor(SDL_Keycode keycode, SDL_Scancode scancode);

// KeyModifier bits for SDL's modifier state.
unsigned keyModifiersFor(Uint16 sdlModifiers);

// The characters of SDL's UTF-8 text input, in order; malformed sequences and NUL are dropped.
std::vector<char32_t> typedCharacters(std::string_view utf8);

}  // namespace modlab::sdl
