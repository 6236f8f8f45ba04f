// UTF-8 reading and writing. The reading is the decoder browsers use: a lead byte fixes how many
// continuation bytes follow and the range the first of them may take (which rules out overlong forms,
// surrogates and code points past U+10FFFF); a byte that breaks the sequence ends it as malformed and
// starts the next character.
#include "gdi/text/utf8.h"

#include <algorithm>

namespace modlab::gdi::text {

namespace {

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

constexpr char32_t replacementCharacter = 0xFFFD;

}  // namespace

Utf8Character firstCharacter(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t needed = 0;
    char32_t codePoint = 0;
    unsigned char lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0Fu;
        lower = lead == 0xE0 ? 0xA0 : 0x80;
        upper = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07u;
        lower = lead == 0xF0 ? 0x90 : 0x80;
        upper = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 1, false};
    }
    for (std::size_t i = 1; i <= needed; ++i) {
        if (i >= text.size()) {
            return {0, i, false};
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < lower || byte > upper) {
            return {0, i, false};
        }
        lower = 0x80;
        upper = 0xBF;
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    return {codePoint, needed + 1, true};
}

std::size_t nextCharacterStart(std::string_view text, std::size_t position) {
    position = characterStartAt(text, position);
    return position >= text.size() ? text.size() : position + firstCharacter(text.substr(position)).length;
}

// A character starts at a byte that is no continuation byte, or at a continuation byte that no sequence
// before it takes (a stray one is a malformed character of its own). A sequence is at most four bytes,
// so the lead byte that could take `position` lies at most three bytes before it.
std::size_t characterStartAt(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    if (position == text.size() || !isContinuation(static_cast<unsigned char>(text[position]))) {
        return position;
    }
    const std::size_t earliest = position >= 3 ? position - 3 : 0;
    for (std::size_t start = position; start-- > earliest;) {
        if (!isContinuation(static_cast<unsigned char>(text[start]))) {
            const std::size_t end = start + firstCharacter(text.substr(start)).length;
            return end > position ? start : position;
        }
    }
    return position;
}

std::size_t previousCharacterStart(std::string_view text, std::size_t position) {
    position = characterStartAt(text, position);
    return position == 0 ? 0 : characterStartAt(text, position - 1);
}

bool isScalarValue(char32_t codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (!isScalarValue(codePoint)) {
        codePoint = replacementCharacter;
    }
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character character = firstCharacter(text);
        if (character.valid) {
            out.append(text.substr(0, character.length));
        } else {
            appendUtf8(out, replacementCharacter);
        }
        text.remove_prefix(character.length);
    }
    return out;
}

}  // namespace modlab::gdi::text
