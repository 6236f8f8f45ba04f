// Writes the visible-text list as JSON: code page 1252 to UTF-8, control characters escaped.
#include "backends/visible_texts_json.h"

#include <cstdio>

#include "gdi/text/code_page_1252.h"

namespace modlab {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string number(int value) {
    return std::to_string(value);
}

}  // namespace

// The bytes with no character (NUL and the five the code page leaves undefined) are drawn as the font's
// default glyph and become U+FFFD, the replacement character.
void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char byte : text) {
        const char32_t c = gdi::text::unicodeFromCodePage1252(static_cast<unsigned char>(byte));
        if (c == 0) {
            appendUtf8(out, 0xFFFD);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[12];  // \uXXXX, with room for values the compiler cannot rule out
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            appendUtf8(out, c);
        }
    }
    out += '"';
}

std::string visibleTextsJson(const gdi::VisibleTexts& texts, int width, int height) {
    std::string out = "{\"width\": " + number(width) + ", \"height\": " + number(height) + ", \"texts\": [";
    const char* separator = "\n";
    for (const gdi::VisibleText& text : texts.texts()) {
        out += separator;
        out += "  {\"text\": ";
        appendJsonString(out, text.text);
        const gdi::TextBox& box = text.box;
        char color[8];
        // COLORREF is 0x00BBGGRR; CSS writes red first.
        std::snprintf(color, sizeof color, "#%02x%02x%02x", text.color & 0xFF, (text.color >> 8) & 0xFF,
                      (text.color >> 16) & 0xFF);
        out += ", \"x\": " + number(box.left) + ", \"y\": " + number(box.top) +
               ", \"width\": " + number(box.right - box.left) +
               ", \"height\": " + number(box.bottom - box.top) + ", \"color\": \"" + color +
               "\", \"size\": " + number(text.size);
        if (!text.group.name.empty()) {
            out += ", \"group\": ";
            appendJsonString(out, text.group.name);
        }
        out += "}";
        separator = ",\n";
    }
    out += texts.texts().empty() ? "]}\n" : "\n]}\n";
    return out;
}

}  // namespace modlab
