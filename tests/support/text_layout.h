// Measures a supporting text the way the dialog's edit control sees it: its line breaks, its blocks
// separated by empty lines, its tabs and its characters above 127. Each program's test states its own
// figures against it.
#pragma once

#include <cstddef>
#include <string>

struct TextLayout {
    std::size_t length = 0;
    int crLfPairs = 0;
    int loneBreaks = 0;  // a CR without LF or an LF without CR
    int blocks = 0;      // runs of text separated by empty lines
    int tabs = 0;
    std::string highCharacters;
};

inline TextLayout measureTextLayout(const std::string& text) {
    TextLayout layout;
    layout.length = text.size();
    int separators = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++layout.crLfPairs;
            // An empty line between two blocks; one that only ends the text separates nothing.
            if (text.compare(i, 4, "\r\n\r\n") == 0 &&
                text.find_first_not_of("\r\n", i) != std::string::npos) {
                ++separators;
            }
        } else if (c == '\r' || (c == '\n' && (i == 0 || text[i - 1] != '\r'))) {
            ++layout.loneBreaks;
        }
        layout.tabs += c == '\t';
        if (static_cast<unsigned char>(c) > 127) {
            layout.highCharacters += c;
        }
    }
    layout.blocks = text.empty() ? 0 : separators + 1;
    return layout;
}
