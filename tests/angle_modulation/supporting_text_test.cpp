// The supporting text's layout: its length, its two paragraphs each followed by an empty line, and
// plain ASCII with no tabs.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "shell.h"

TEST(AngleModulationSupportingText, TwoParagraphsOf1159PlainCharacters) {
    const std::string text = supportingText;
    EXPECT_EQ(text.size(), 1159u);
    EXPECT_EQ(supportingTextEditId, 1000);

    // Line breaks only as CR LF pairs, four of them: after each paragraph and after each empty line.
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            ASSERT_LT(i + 1, text.size());
            EXPECT_EQ(text[i + 1], '\n');
            ++pairs;
        } else if (text[i] != '\n') {
            EXPECT_GE(text[i], ' ') << "at " << i;
            EXPECT_LT(static_cast<unsigned char>(text[i]), 127) << "at " << i;
        } else {
            EXPECT_EQ(text[i - 1], '\r');
        }
    }
    EXPECT_EQ(pairs, 4u);
    const std::size_t firstEnd = text.find("\r\n\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_NE(text[firstEnd - 1], '.');  // the first paragraph has no closing full stop
    EXPECT_EQ(text[text.size() - 5], '.');
}
