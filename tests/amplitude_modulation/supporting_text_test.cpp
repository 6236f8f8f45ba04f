// The supporting text keeps the length and layout that the dialog is laid out for.
#include <gtest/gtest.h>

#include <string>

#include "shell.h"
#include "text_layout.h"

namespace {

TEST(SupportingText, LengthBlocksLineBreaksTabsAndTheDegreeSign) {
    const std::string text = supportingText;
    EXPECT_EQ(text.size(), 3316u);
    EXPECT_EQ(supportingTextEditId, 1000);

    const TextLayout layout = measureTextLayout(text);
    EXPECT_EQ(layout.crLfPairs, 49);
    EXPECT_EQ(layout.blocks, 22);
    EXPECT_EQ(layout.loneBreaks, 0);
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    // Tabs only indent: each starts a line.
    EXPECT_EQ(layout.tabs, 14);
    for (std::size_t i = text.find('\t'); i != std::string::npos; i = text.find('\t', i + 1)) {
        EXPECT_TRUE(i >= 2 && (text[i - 1] == '\n' || text[i - 1] == '\t')) << "tab at " << i;
    }
    EXPECT_EQ(layout.highCharacters, "\xB0");  // the degree sign of code page 1252
}

}  // namespace
