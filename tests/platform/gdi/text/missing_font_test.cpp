// Without a usable font the program ends with one line naming the package to install, exit code 1.
// Each case runs in a fresh child process with its own fontconfig configuration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gdi/font.h"

using namespace modlab::gdi;

namespace {

// A fontconfig configuration that knows only the given font directory (none: no fonts at all).
std::string writeConfiguration(const std::string& name, const std::string& fontDirectory) {
    const std::string path = testing::TempDir() + name;
    std::ofstream file(path);
    file << "<?xml version=\"1.0\"?>\n<fontconfig>";
    if (!fontDirectory.empty()) {
        file << "<dir>" << fontDirectory << "</dir><cachedir>" << testing::TempDir()
             << "text-font-cache</cachedir>";
    }
    file << "</fontconfig>\n";
    return path;
}

void createWith(const std::string& configuration, const char* faceName) {
    setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
    LOGFONTA description{};
    description.lfHeight = 17;
    std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", faceName);
    const auto font = Font::create(description);
    std::exit(font != nullptr && font->metrics().height == 17 ? 0 : 2);
}

const char* const dejaVuDirectory = "/usr/share/fonts/truetype/dejavu";

}  // namespace

TEST(MissingFont, NoFontsAtAllEndsWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string configuration = writeConfiguration("no-fonts.conf", "");
    EXPECT_EXIT(
        createWith(configuration, "Arial Bold"), testing::ExitedWithCode(1),
        testing::StrEq("modulation lab: no font for \"Arial Bold\" (the layout needs Liberation Sans, "
                       "Arimo or Arial); install the Debian package fonts-liberation2\n"));
    EXPECT_EXIT(createWith(configuration, "Photina Casual Black"), testing::ExitedWithCode(1),
                testing::StrEq("modulation lab: no font for \"Photina Casual Black\"; install the Debian "
                               "package fonts-liberation2\n"));
}

TEST(MissingFont, ArialIsNotReplacedByAFontOfOtherWidths) {
    if (!std::filesystem::is_directory(dejaVuDirectory)) {
        GTEST_SKIP() << "needs " << dejaVuDirectory;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string configuration = writeConfiguration("dejavu-only.conf", dejaVuDirectory);
    EXPECT_EXIT(createWith(configuration, "Arial"), testing::ExitedWithCode(1),
                testing::StrEq("modulation lab: no font for \"Arial\" (the layout needs Liberation Sans, "
                               "Arimo or Arial); install the Debian package fonts-liberation2\n"));
    // Any other face takes what there is.
    EXPECT_EXIT(createWith(configuration, "Photina Casual Black"), testing::ExitedWithCode(0),
                testing::IsEmpty());
}
