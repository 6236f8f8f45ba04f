// Reading UTF-8 as the text calls do: whole characters of one to four bytes, malformed bytes as browsers
// read them (so that every backend sees the same characters), never a byte past the count; the
// boundaries the edit control moves by, and writing UTF-8 back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gdi/text/utf8.h"

using namespace modlab::gdi::text;

namespace {

// A character as read: its code point, or 0 where the bytes are malformed, and the bytes it took.
struct Read {
    char32_t codePoint;
    std::size_t length;
    bool valid;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& read) {
    return out << "{U+" << std::hex << static_cast<unsigned>(read.codePoint) << std::dec << ", "
               << read.length << (read.valid ? "}" : " malformed}");
}

constexpr bool malformed = false;
constexpr bool valid = true;

// Every character of `text`, read from a buffer that holds exactly its bytes: a read past the count is
// a fault the address sanitizer sees.
std::vector<Read> readAll(const std::string& text) {
    const auto buffer = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), buffer.get());
    std::string_view rest(buffer.get(), text.size());
    std::vector<Read> characters;
    while (!rest.empty()) {
        const Utf8Character c = firstCharacter(rest);
        characters.push_back({c.codePoint, c.length, c.valid});
        if (c.length == 0) {
            break;
        }
        rest.remove_prefix(c.length);
    }
    return characters;
}

// The texts the boundary tests walk over: valid characters of every length, and malformed bytes
// between them.
const std::vector<std::string> mixedTexts = {
    "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z",
    "\x80\x80\xC3\xA9\xA9\xE2\x82x\xF0\x9F\x98",
    "\xE4\xB8\xAD\xE6\x96\x87\r\n\xD0\x96\xD0\xB8",
    "\xFF\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80",
};

}  // namespace

TEST(Utf8, ReadsCharactersAndMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Read> expected;
    };
    const Case cases[] = {
        {"ASCII", "Az", {{U'A', 1, valid}, {U'z', 1, valid}}},
        {"NUL is a character", std::string("\0", 1), {{0, 1, valid}}},
        {"two bytes", "\xC3\xA9\xD0\x96", {{U'é', 2, valid}, {U'Ж', 2, valid}}},
        {"three bytes", "\xE2\x82\xAC\xE4\xB8\xAD", {{U'€', 3, valid}, {U'中', 3, valid}}},
        {"four bytes", "\xF0\x9F\x98\x80", {{0x1F600, 4, valid}}},
        {"the largest code point", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4, valid}}},
        {"a stray continuation byte", "\x80x", {{0, 1, malformed}, {U'x', 1, valid}}},
        {"bytes that never start a character",
         "\xFF\xF5\xC1",
         {{0, 1, malformed}, {0, 1, malformed}, {0, 1, malformed}}},
        {"an overlong NUL", "\xC0\x80", {{0, 1, malformed}, {0, 1, malformed}}},
        {"an overlong three-byte form",
         "\xE0\x80\xAF",
         {{0, 1, malformed}, {0, 1, malformed}, {0, 1, malformed}}},
        {"a surrogate", "\xED\xA0\x80", {{0, 1, malformed}, {0, 1, malformed}, {0, 1, malformed}}},
        {"past U+10FFFF",
         "\xF4\x90\x80\x80",
         {{0, 1, malformed}, {0, 1, malformed}, {0, 1, malformed}, {0, 1, malformed}}},
        {"a sequence broken by ASCII: the ASCII stays", "\xE2\x82x", {{0, 2, malformed}, {U'x', 1, valid}}},
        {"a sequence broken by a new lead byte", "\xE4\xB8\xC3\xA9", {{0, 2, malformed}, {U'é', 2, valid}}},
        {"cut off by the count after two of three bytes", "a\xE4\xB8", {{U'a', 1, valid}, {0, 2, malformed}}},
        {"cut off by the count after the lead byte", "\xF0", {{0, 1, malformed}}},
        {"cut off by the count after three of four bytes", "\xF0\x9F\x98", {{0, 3, malformed}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readAll(c.bytes), c.expected) << c.name;
    }
    EXPECT_EQ(firstCharacter("").length, 0u);
}

// Walking forward, walking back and finding the character that holds a byte agree with reading the
// text from its start, malformed bytes included.
TEST(Utf8, BoundariesAgreeWithReadingFromTheStart) {
    for (const std::string& text : mixedTexts) {
        SCOPED_TRACE(text);
        std::vector<std::size_t> starts;
        std::vector<std::size_t> startOfByte(text.size());
        std::size_t position = 0;
        for (const Read& read : readAll(text)) {
            starts.push_back(position);
            std::fill(startOfByte.begin() + static_cast<std::ptrdiff_t>(position),
                      startOfByte.begin() + static_cast<std::ptrdiff_t>(position + read.length), position);
            position += read.length;
        }
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::size_t next = k + 1 < starts.size() ? starts[k + 1] : text.size();
            EXPECT_EQ(nextCharacterStart(text, starts[k]), next) << "after " << starts[k];
            EXPECT_EQ(previousCharacterStart(text, next), starts[k]) << "before " << next;
        }
        for (std::size_t byte = 0; byte < text.size(); ++byte) {
            EXPECT_EQ(characterStartAt(text, byte), startOfByte[byte]) << "byte " << byte;
        }
        EXPECT_EQ(nextCharacterStart(text, text.size()), text.size());
        EXPECT_EQ(previousCharacterStart(text, 0), 0u);
        EXPECT_EQ(characterStartAt(text, text.size() + 5), text.size());
    }
}

TEST(Utf8, WritesScalarValuesAndReplacesTheRest) {
    for (const char32_t codePoint :
         {char32_t{0x41}, char32_t{0xE9}, char32_t{0x4E2D}, char32_t{0x1F600}, char32_t{0x10FFFF}}) {
        std::string bytes;
        appendUtf8(bytes, codePoint);
        EXPECT_EQ(readAll(bytes), (std::vector<Read>{{codePoint, bytes.size(), valid}}));
    }
    for (const char32_t notScalar : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string bytes;
        appendUtf8(bytes, notScalar);
        EXPECT_EQ(bytes, "\xEF\xBF\xBD");
    }
    EXPECT_EQ(validUtf8("a\xC3\xA9\xFF\xE2\x82z\xE4\xB8\xAD"),
              "a\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBDz\xE4\xB8\xAD");
}
