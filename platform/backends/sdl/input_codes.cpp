// SDL keys to Win32 virtual-key codes, and SDL's typed text to characters. Only keys the programs and
// the dialog use are mapped; everything else gives 0 or is dropped rather than guessed.
#include "input_codes.h"

#include <array>

#include "gdi/text/utf8.h"
#include "user/backend.h"
#include "win32.h"

namespace modlab::sdl {

namespace {

// Translates SDL key codes and modifier masks into the window layer's values, and converts text
// between UTF-8 and code page 1252 in both directions. A key is looked up by the character it
// produces first and by its position second. Text going to code page 1252 loses what it cannot
// hold, while text coming from it keeps one character per byte. The functions share no state and
// can be called in any order.
struct KeyPair {
    SDL_Keycode keycode;
    int virtualKey;
};

// Several keys may share a virtual key: left and right Shift both give VK_SHIFT, and all three
// Enter keys give VK_RETURN. Letters and digits are computed in virtualKeyFor() and need no entry.
constexpr std::array namedKeys{
    KeyPair{SDLK_RETURN, VK_RETURN},  KeyPair{SDLK_KP_ENTER, VK_RETURN}, KeyPair{SDLK_RETURN2, VK_RETURN},
    KeyPair{SDLK_ESCAPE, VK_ESCAPE},  KeyPair{SDLK_SPACE, VK_SPACE},     KeyPair{SDLK_TAB, VK_TAB},
    KeyPair{SDLK_BACKSPACE, VK_BACK}, KeyPair{SDLK_DELETE, VK_DELETE},   KeyPair{SDLK_INSERT, VK_INSERT},
    KeyPair{SDLK_PAUSE, VK_PAUSE},    KeyPair{SDLK_HOME, VK_HOME},       KeyPair{SDLK_END, VK_END},
    KeyPair{SDLK_PAGEUP, VK_PRIOR},   KeyPair{SDLK_PAGEDOWN, VK_NEXT},   KeyPair{SDLK_LEFT, VK_LEFT},
    KeyPair{SDLK_RIGHT, VK_RIGHT},    KeyPair{SDLK_UP, VK_UP},           KeyPair{SDLK_DOWN, VK_DOWN},
    KeyPair{SDLK_LSHIFT, VK_SHIFT},   KeyPair{SDLK_RSHIFT, VK_SHIFT},    KeyPair{SDLK_LCTRL, VK_CONTROL},
    KeyPair{SDLK_RCTRL, VK_CONTROL},  KeyPair{SDLK_LALT, VK_MENU},       KeyPair{SDLK_RALT, VK_MENU},
    KeyPair{SDLK_F1, VK_F1},          KeyPair{SDLK_F2, VK_F2},           KeyPair{SDLK_F3, VK_F3},
    KeyPair{SDLK_F4, VK_F4},          KeyPair{SDLK_F5, VK_F5},           KeyPair{SDLK_F6, VK_F6},
    KeyPair{SDLK_F7, VK_F7},          KeyPair{SDLK_F8, VK_F8},           KeyPair{SDLK_F9, VK_F9},
    KeyPair{SDLK_F10, VK_F10},        KeyPair{SDLK_F11, VK_F11},         KeyPair{SDLK_F12, VK_F12},
};

}  // namespace

// The key code follows the user's keyboard layout and is tried first, so SDLK_c gives 'A' + 2 =
// 'C' wherever that key sits. Virtual keys for letters and digits equal their upper-case ASCII
// codes.
int virtualKeyFor(SDL_Keycode keycode, SDL_Scancode scancode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return 'A' + (keycode - SDLK_a);
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return '0' + (keycode - SDLK_0);
    }
    for (const KeyPair& pair : namedKeys) {
        if (pair.keycode == keycode) {
            return pair.virtualKey;
        }
    }
    // Reached when the layout gives a character not handled above, such as a Cyrillic letter, or
    // '&' on the French digit row. The key's position on a US keyboard then decides, so shortcuts
    // still work.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // SDL numbers the digit row 1 to 9 and then 0, so 0 does not fit the range above.
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    return 0;
}

// Each KMOD mask covers the left and the right key. Other states, such as Caps Lock and Num Lock,
// are left out.
unsigned keyModifiersFor(Uint16 sdlModifiers) {
    unsigned modifiers = 0;
    if (sdlModifiers & KMOD_SHIFT) {
        modifiers |= static_cast<unsigned>(KeyModifier::Shift);
    }
    if (sdlModifiers & KMOD_CTRL) {
        modifiers |= static_cast<unsigned>(KeyModifier::Control);
    }
    if (sdlModifiers & KMOD_ALT) {
        modifiers |= static_cast<unsigned>(KeyModifier::Alt);
    }
    return modifiers;
}

std::vector<char32_t> typedCharacters(std::string_view utf8) {
    std::vector<char32_t> characters;
    while (!utf8.empty()) {
        const gdi::text::Utf8Character character = gdi::text::firstCharacter(utf8);
        if (character.valid && character.codePoint != 0) {
            characters.push_back(character.codePoint);
        }
        utf8.remove_prefix(character.length);
    }
    return characters;
}

}  // namespace modlab::sdl
