// UTF-8, the encoding of every string of the programs, the shell and the platform: characters read from
// a counted run of bytes, and written. Malformed bytes are read the way browsers read them (each maximal
// part of a sequence that cannot be completed is one malformed character), so that every backend sees
// the same characters in the same bytes. It knows nothing of fonts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace modlab::gdi::text {

struct Utf8Character {
    char32_t codePoint = 0;  // 0 where the bytes are malformed
    std::size_t length = 0;  // bytes taken, at least 1 for a non-empty text
    bool valid = false;
};

// The character at the start of `text`, never reading past its end; length 0 for an empty text.
Utf8Character firstCharacter(std::string_view text);

// Character boundaries around the byte offset `position` (which these clamp to the text):
// the start of the character after the one at `position`, and of the one before it.
std::size_t nextCharacterStart(std::string_view text, std::size_t position);
std::size_t previousCharacterStart(std::string_view text, std::size_t position);
// The start of the character that holds the byte at `position` (`position` itself on a boundary).
std::size_t characterStartAt(std::string_view text, std::size_t position);

// Whether `codePoint` is a Unicode scalar value, the characters UTF-8 can hold.
bool isScalarValue(char32_t codePoint);
// Appends the UTF-8 bytes of a scalar value; anything else appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);
// `text` with each malformed character replaced by U+FFFD, for outputs that must be valid UTF-8.
std::string validUtf8(std::string_view text);

}  // namespace modlab::gdi::text
