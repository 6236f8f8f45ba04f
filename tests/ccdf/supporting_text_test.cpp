// The supporting text as the dialog shows it: its length and paragraph breaks, plain ASCII, and the edit
// control it is written into, which must be the one of the program's dialog template.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "shell.h"
#include "text_layout.h"
#include "user/dialog/dialog_template.h"

namespace {

TEST(CcdfSupportingText, IsThreeParagraphsOfPlainAsciiIn1355Characters) {
    const std::string text = supportingText;
    EXPECT_EQ(text.size(), 1355u);

    const TextLayout layout = measureTextLayout(text);
    EXPECT_EQ(layout.crLfPairs, 4);
    EXPECT_EQ(layout.loneBreaks, 0);
    EXPECT_EQ(layout.blocks, 3);
    EXPECT_EQ(layout.tabs, 0);
    EXPECT_EQ(layout.highCharacters, "");
    // Paragraphs are separated by one empty line; the text neither starts nor ends with a break.
    const std::size_t first = text.find("\r\n\r\n");
    const std::size_t second = text.find("\r\n\r\n", first + 4);
    ASSERT_NE(second, std::string::npos);
    EXPECT_GT(first, 0u);
    EXPECT_GT(second, first + 4);
    EXPECT_LT(second + 4, text.size());
    EXPECT_NE(text.back(), '\n');
}

TEST(CcdfSupportingText, GoesIntoTheEditControlOfTemplate101) {
    const modlab::dialog::DialogTemplate* dialog = modlab::dialog::findDialogTemplate(101);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->controls.size(), 2u);
    EXPECT_EQ(dialog->controls[1].className, "EDIT");
    EXPECT_EQ(dialog->controls[1].id, supportingTextEditId);
}

}  // namespace
