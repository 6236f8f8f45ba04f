// The supporting text's layout: its length, its two paragraphs each followed by an empty line, and
// plain ASCII with no tabs.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "shell.h"
#include "text_layout.h"

TEST(AngleModulationSupportingText, TwoParagraphsOf1159PlainCharacters) {
    const std::string text = supportingText;
    EXPECT_EQ(text.size(), 1159u);
    EXPECT_EQ(supportingTextEditId, 1000);

    // Line breaks only as CR LF pairs, four of them: after each paragraph and after each empty line.
    const TextLayout layout = measureTextLayout(text);
    EXPECT_EQ(layout.crLfPairs, 4);
    EXPECT_EQ(layout.loneBreaks, 0);
    EXPECT_EQ(layout.blocks, 2);
    EXPECT_EQ(layout.tabs, 0);
    EXPECT_EQ(layout.highCharacters, "");
    const std::size_t firstEnd = text.find("\r\n\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_NE(text[firstEnd - 1], '.');  // the first paragraph has no closing full stop
    EXPECT_EQ(text[text.size() - 5], '.');
}
