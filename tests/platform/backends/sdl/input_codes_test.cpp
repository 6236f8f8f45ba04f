// The desktop backend's translation of SDL keys to virtual-key codes and of SDL's UTF-8 text input to
// the characters typed. No display is needed.
#include <gtest/gtest.h>

#include <vector>

#include "user/backend.h"
#include "input_codes.h"
#include "win32.h"

namespace modlab::sdl {
namespace {

struct KeyCase {
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    int virtualKey;
};

TEST(VirtualKeys, MapsTheKeysTheProgramsAndDialogUse) {
    const KeyCase cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F3, SDL_SCANCODE_F3, VK_F3},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
        {SDLK_END, SDL_SCANCODE_END, VK_END},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        // A French layout: the key that prints 'a' sits where 'Q' is; the letter counts, not the place.
        {SDLK_a, SDL_SCANCODE_Q, 'A'},
        // A Cyrillic layout prints no Latin letter: the key's place names it.
        {0x0444, SDL_SCANCODE_A, 'A'},
        // Keys the programs cannot name.
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(virtualKeyFor(c.keycode, c.scancode), c.virtualKey) << "keycode " << c.keycode;
    }
}

TEST(VirtualKeys, ModifiersFromEitherSide) {
    const auto bit = [](KeyModifier m) { return static_cast<unsigned>(m); };
    EXPECT_EQ(keyModifiersFor(KMOD_NONE), 0u);
    EXPECT_EQ(keyModifiersFor(KMOD_RSHIFT), bit(KeyModifier::Shift));
    EXPECT_EQ(keyModifiersFor(KMOD_LCTRL | KMOD_RALT), bit(KeyModifier::Control) | bit(KeyModifier::Alt));
    EXPECT_EQ(keyModifiersFor(KMOD_NUM | KMOD_CAPS), 0u);  // lock states are not modifiers
}

TEST(TypedText, GivesEveryCharacterAndDropsMalformedBytes) {
    struct TextCase {
        const char* utf8;
        std::vector<char32_t> expected;
    };
    const TextCase cases[] = {
        {"abc", {U'a', U'b', U'c'}},
        {"\xC3\xA9\xD0\x96", {U'é', U'Ж'}},
        {"a\xE4\xB8\xAD"
         "b",
         {U'a', U'中', U'b'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC0\x80", {}},   // an overlong NUL is malformed
        {"\x80x", {U'x'}},  // a stray continuation byte
        {"\xC3", {}},       // cut short at the end
        {"\xE2\x82"
         "x",
         {U'x'}},  // cut short before an ordinary character, which survives
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(typedCharacters(c.utf8), c.expected) << "input " << c.utf8;
    }
}

}  // namespace
}  // namespace modlab::sdl
