// The supporting text keeps the length and layout the dialog is laid out for.
#include <gtest/gtest.h>

#include <string>

#include "shell.h"

namespace {

TEST(PhaseModulationText, LengthBlocksLineBreaksAndSymbols) {
    const std::string text = supportingText;
    EXPECT_EQ(text.size(), 1406u);

    int pairs = 0, blockSeparators = 0, loneBreaks = 0, tabs = 0;
    std::string high;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++pairs;
            if (text.compare(i, 4, "\r\n\r\n") == 0) {
                ++blockSeparators;
            }
        } else if (c == '\n' ? i == 0 || text[i - 1] != '\r' : c == '\r') {
            ++loneBreaks;
        }
        tabs += c == '\t';
        if (static_cast<unsigned char>(c) > 127) {
            high += c;
        }
    }
    EXPECT_EQ(pairs, 21);
    EXPECT_EQ(blockSeparators + 1, 7);
    EXPECT_EQ(loneBreaks, 0);
    EXPECT_EQ(tabs, 0);
    EXPECT_EQ(high, "\xD8\xDF");  // the phase symbol, then beta
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos);
}

}  // namespace
