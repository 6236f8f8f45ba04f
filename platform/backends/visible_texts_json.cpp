// Writes the visible-text list as JSON: UTF-8 kept, malformed bytes replaced, control characters escaped.
#include "backends/visible_texts_json.h"

#include <cstdio>
#include <string_view>

#include "gdi/text/utf8.h"

namespace modlab {

namespace {

std::string number(int value) {
    return std::to_string(value);
}

}  // namespace

// What has no character (NUL and malformed UTF-8) is drawn as the font's default glyph and becomes
// U+FFFD, the replacement character, as a browser reads the same bytes.
void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (std::string_view rest = text; !rest.empty();) {
        const gdi::text::Utf8Character character = gdi::text::firstCharacter(rest);
        const char32_t c = character.codePoint;
        if (c == 0) {
            gdi::text::appendUtf8(out, 0xFFFD);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[12];  // \uXXXX, with room for values the compiler cannot rule out
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out.append(rest.substr(0, character.length));
        }
        rest.remove_prefix(character.length);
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
