// printableText: what a message may quote of a user's text. Printable ASCII stays as it is; every other
// byte (controls, DEL, NUL, the bytes of UTF-8) becomes a \x escape, so the result is printable ASCII.
#include <gtest/gtest.h>

#include <string>

#include "backends/printable_text.h"

namespace {

TEST(PrintableText, KeepsPrintableAsciiAndEscapesEveryOtherByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"step-%d.png 'Up*10' ~/a b", "step-%d.png 'Up*10' ~/a b"},
        {"\x1b]0;TITLE\a", "\\x1b]0;TITLE\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
        {"caf\xc3\xa9 \x9b", "caf\\xc3\\xa9 \\x9b"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(modlab::printableText(text), shown);
    }
}

}  // namespace
