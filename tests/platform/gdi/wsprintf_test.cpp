// wsprintfA: the conversions, flags and sizes the programs use, and the 1024-byte output limit.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "win32.h"

namespace {

// Feeds format strings to wsprintfA and checks the text written and the returned length, which
// leaves out the closing NUL. The cases run from ordinary conversions through unknown ones, which
// come out as they stand, to output that hits the size limit and null pointers, which give length
// 0.
TEST(Wsprintf, FormatsIntegersCharactersAndStrings) {
    char buffer[1024];
    EXPECT_EQ(wsprintfA(buffer, "Percent %d%%", 95), 11);
    EXPECT_EQ(std::string(buffer), "Percent 95%");

    const auto format = [&](auto... arguments) {
        const int length = wsprintfA(buffer, arguments...);
        EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
        return std::string(buffer);
    };
    EXPECT_EQ(format("%d %i %u", -42, 7, 4000000000u), "-42 7 4000000000");
    EXPECT_EQ(format("%d %d", INT_MIN, INT_MAX), "-2147483648 2147483647");
    EXPECT_EQ(format("%x %X %lx", 0xBEEFu, 0xBEEFu, 0xFFFFFFFFu), "beef BEEF ffffffff");
    EXPECT_EQ(format("%ld %lu %li", -5, 5u, 6), "-5 5 6");
    // The h size keeps the low 16 bits: 70000 - 65536 = 4464, and 0x12345 becomes 0x2345.
    EXPECT_EQ(format("%hd %hu %hx", 70000, 70000, 0x12345), "4464 4464 2345");
    // A minus flag beats a zero flag, and the sign counts towards the width, so -42 in five places
    // gets two zeros.
    EXPECT_EQ(format("[%5d] [%-5d] [%05d] [%-05d] [%05d]", 42, 42, 42, 42, -42),
              "[   42] [42   ] [00042] [42   ] [-0042]");
    EXPECT_EQ(format("[%.3d] [%6.3d]", 7, -7), "[007] [  -007]");
    EXPECT_EQ(format("%c%c%c", 'a', 0xE9, 'z'), "a\xE9z");
    EXPECT_EQ(format("[%s] [%6s] [%-6s] [%.2s]", "dB", "dB", "dB", "Hello"), "[dB] [    dB] [dB    ] [He]");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(format("(%%)   3"), "(%)   3");
    EXPECT_EQ(format(""), "");
}

TEST(Wsprintf, UnknownConversionsAreCopiedAndTakeNoArgument) {
    char buffer[64];
    EXPECT_EQ(wsprintfA(buffer, "%f %d %q", 12), 8);
    EXPECT_EQ(std::string(buffer), "%f 12 %q");
    wsprintfA(buffer, "ends with %");
    EXPECT_EQ(std::string(buffer), "ends with %");
}

TEST(Wsprintf, OutputStopsAt1023CharactersAndANul) {
    char buffer[1100];
    const std::string longText(5000, 'x');
    // The buffer is longer than the limit and filled with a marker, so a write past index 1023,
    // where the NUL goes, shows up.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::string(buffer), longText.substr(0, 1023));
    EXPECT_EQ(buffer[1024], '#') << "nothing is written past the limit";
    EXPECT_EQ(wsprintfA(buffer, "%999999999d", 1), 1023);
    EXPECT_EQ(wsprintfA(buffer, longText.c_str()), 1023);
    EXPECT_EQ(wsprintfA(nullptr, "abc"), 0);
    EXPECT_EQ(wsprintfA(buffer, nullptr), 0);
    // A null format still empties the buffer, which until then held the 1023 characters of an
    // earlier call.
    EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
