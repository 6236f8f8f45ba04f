// SDL keys to Win32 virtual-key codes, and text between UTF-8 and code page 1252. Only keys the programs
// and the dialog use are mapped; everything else gives 0 or is dropped rather than guessed.
#include "input_codes.h"

#include <array>
#include <optional>

#include "gdi/text/code_page_1252.h"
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

// Code page 1252 is Latin-1 but for 0x80-0x9F, where it keeps 27 characters that Unicode has elsewhere.
std::optional<unsigned char> windows1252For(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    // The table function maps bytes to Unicode, so the reverse is found by trying the 32 bytes in
    // this range: U+20AC, the euro sign, gives 0x80. Bytes without a character map to 0, which
    // cannot match here because code point 0 returned above.
    for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
        if (gdi::text::unicodeFromCodePage1252(static_cast<unsigned char>(byte)) == codePoint) {
            return static_cast<unsigned char>(byte);
        }
    }
    return std::nullopt;
}

// Writes one to three bytes, so the code point must be at most 0xFFFF; every character of code
// page 1252 is. U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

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

// Decodes one sequence at a time and drops malformed ones, characters outside code page 1252 and
// NUL, so the result contains no zero byte.
std::string windows1252FromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t codePoint = 0;
        // The lead byte's high bits give the sequence length, and its remaining bits start the
        // code point.
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            ++i;  // a stray continuation byte or an invalid lead byte
            continue;
        }
        // Checked before any continuation byte is read, so the loop below stays inside the text.
        if (i + static_cast<std::size_t>(length) > utf8.size()) {
            break;  // truncated at the end
        }
        bool wellFormed = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                wellFormed = false;
                // In E2 41 42 the second byte is no continuation, so the length becomes 1: E2 is
                // dropped, and "AB" is still read.
                length = k;  // resume at the byte that broke the sequence
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        // Overlong forms (such as C0 80 for NUL) are malformed too.
        constexpr char32_t smallestForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length. C1 81 decodes to 0x41, below the 0x80 that two bytes
        // must reach, so it is dropped instead of passing as "A".
        if (!wellFormed || codePoint < smallestForLength[length] || codePoint == 0) {
            continue;
        }
        // Surrogates and values beyond Unicode's range need no test of their own, as they have no
        // byte here.
        if (const auto byte = windows1252For(codePoint)) {
            out.push_back(static_cast<char>(*byte));
        }
    }
    return out;
}

std::string utf8FromWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t codePoint = gdi::text::unicodeFromCodePage1252(byte);
        // The table gives 0 for a byte without a character, which becomes U+FFFD, the replacement
        // character. A real zero byte also maps to 0 and is kept as NUL, hence the test on `byte`.
        appendUtf8(out, codePoint == 0 && byte != 0 ? char32_t{0xFFFD} : codePoint);
    }
    return out;
}

}  // namespace modlab::sdl
