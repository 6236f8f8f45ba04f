// The supporting text keeps the length and layout that the dialog is laid out for.
#include <gtest/gtest.h>

#include <string>

#include "shell.h"

namespace {

TEST(SupportingText, LengthBlocksLineBreaksTabsAndTheDegreeSign) {
    const std::string text = supportingText;
    EXPECT_EQ(text.size(), 3316u);
    EXPECT_EQ(supportingTextEditId, 1000);

    int pairs = 0, blockSeparators = 0, loneBreaks = 0, tabs = 0;
    std::string high;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++pairs;
            blockSeparators += text.compare(i, 4, "\r\n\r\n") == 0;
        } else if (c == '\n' ? i == 0 || text[i - 1] != '\r' : c == '\r') {
            ++loneBreaks;
        }
        tabs += c == '\t';
        if (static_cast<unsigned char>(c) > 127) {
            high += c;
        }
    }
    EXPECT_EQ(pairs, 49);
    EXPECT_EQ(blockSeparators + 1, 22);
    EXPECT_EQ(loneBreaks, 0);
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    // Tabs only indent: each starts a line.
    EXPECT_EQ(tabs, 14);
    for (std::size_t i = text.find('\t'); i != std::string::npos; i = text.find('\t', i + 1)) {
        EXPECT_TRUE(i >= 2 && (text[i - 1] == '\n' || text[i - 1] == '\t')) << "tab at " << i;
    }
    EXPECT_EQ(high, "\xB0");  // the degree sign of code page 1252
}

}  // namespace
