// The supporting text keeps the length and layout the dialog is laid out for.
#include <gtest/gtest.h>

#include <string>

#include "shell.h"
#include "text_layout.h"

namespace {

TEST(PhaseModulationText, LengthBlocksLineBreaksAndSymbols) {
    const std::string text = supportingText;
    const TextLayout layout = measureTextLayout(text);
    EXPECT_EQ(layout.length, 1406u);
    EXPECT_EQ(layout.crLfPairs, 21);
    EXPECT_EQ(layout.blocks, 7);
    EXPECT_EQ(layout.loneBreaks, 0);
    EXPECT_EQ(layout.tabs, 0);
    EXPECT_EQ(layout.highCharacters, "\xD8\xDF");  // the phase symbol, then beta
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos);
}

}  // namespace
