// Code page 1252, the single-byte character set of the programs' strings, mapped to Unicode so that the
// font can find the glyphs. It knows nothing of fonts.
#pragma once

namespace modlab::gdi::text {

// The Unicode code point of a byte; 0 for NUL and for the bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D), which have no character.
char32_t unicodeFromCodePage1252(unsigned char byte);

}  // namespace modlab::gdi::text
