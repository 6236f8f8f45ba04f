// The catalogue runtime: a usable entry translates, every other (missing, empty, broken, with other
// printf conversions than its English) shows the English; the desktop's environment chooses as gettext
// does; the pseudo-language the build makes is applied; numbers take the language's decimal separator.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "translation.h"

namespace {

// A compiled catalogue (.mo, little-endian) of the given keys and translations.
std::vector<unsigned char> catalogueOf(const std::map<std::string, std::string>& entries) {
    std::vector<unsigned char> bytes;
    auto word = [&bytes](std::uint32_t value) {
        for (int k = 0; k < 4; ++k) {
            bytes.push_back(static_cast<unsigned char>(value >> (8 * k)));
        }
    };
    const std::uint32_t count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28, translations = originals + 8 * count;
    std::uint32_t offset = translations + 8 * count;
    std::string strings;
    std::vector<std::uint32_t> table;
    for (const bool original : {true, false}) {
        for (const auto& [key, translation] : entries) {
            const std::string& text = original ? key : translation;
            table.insert(table.end(), {static_cast<std::uint32_t>(text.size()), offset});
            strings += text + '\0';
            offset += static_cast<std::uint32_t>(text.size() + 1);
        }
    }
    for (const std::uint32_t value : {0x950412deu, 0u, count, originals, translations, 0u, 0u}) {
        word(value);
    }
    for (const std::uint32_t value : table) {
        word(value);
    }
    bytes.insert(bytes.end(), strings.begin(), strings.end());
    return bytes;
}

class Translation : public testing::Test {
  protected:
    void TearDown() override { chooseLanguage("en"); }
};

TEST_F(Translation, AUsableEntryTranslatesAndEveryOtherShowsTheEnglish) {
    const std::vector<unsigned char> catalogue = catalogueOf({
        {"Peak Criterion", "Spitzenkriterium"},
        {"Average Power", ""},
        {"Percent AM = %.1f  ", "AM in Prozent = %s  "},
        {"%d points", "%d Punkte"},
        {"10 % of the time, 3 %%", "10 % der Zeit, 3 %%"},
        {"Sideband level", "Seitenband\xff"},
        {"button\x04OK", "Gut"},
    });
    ASSERT_TRUE(useCatalogue("de", catalogue.data(), catalogue.size()));
    EXPECT_STREQ(tr("Peak Criterion"), "Spitzenkriterium");
    EXPECT_STREQ(tr("%d points"), "%d Punkte");
    // A per cent sign before a space is text, in a message that never goes to printf as in one that does.
    EXPECT_STREQ(tr("10 % of the time, 3 %%"), "10 % der Zeit, 3 %%");
    EXPECT_STREQ(trContext("button", "OK"), "Gut");
    // Missing, empty, another conversion (which printf would read wrongly), not UTF-8, another context.
    const char* const english[] = {"Carrier", "Average Power", "Percent AM = %.1f  ", "Sideband level"};
    for (const char* text : english) {
        EXPECT_EQ(tr(text), text) << text;
    }
    EXPECT_STREQ(trContext("dialog", "OK"), "OK");
    EXPECT_STREQ(tr("OK"), "OK");
}

TEST_F(Translation, ACatalogueCutShortOrNoCatalogueAtAllShowsEnglish) {
    const std::vector<unsigned char> whole = catalogueOf({{"Carrier", "Tr\xc3\xa4ger"}});
    // No header: English, its decimal point too.
    for (std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{19}}) {
        EXPECT_FALSE(useCatalogue("de", whole.data(), size));
        EXPECT_STREQ(tr("Carrier"), "Carrier") << size << " bytes";
        EXPECT_EQ(currentLanguage(), "en");
    }
    // A header whose tables or strings lie past the end: German with English texts.
    for (std::size_t size : {std::size_t{20}, std::size_t{27}, whole.size() - 1}) {
        EXPECT_TRUE(useCatalogue("de", whole.data(), size));
        EXPECT_STREQ(tr("Carrier"), "Carrier") << size << " bytes";
        EXPECT_EQ(decimalSeparator(), ',');
    }
    ASSERT_TRUE(useCatalogue("de", whole.data(), whole.size()));
    EXPECT_STREQ(tr("Carrier"), "Tr\xc3\xa4ger");
    // The other byte order, claiming four thousand million entries at offset 28.
    std::vector<unsigned char> huge = {0x95, 0x04, 0x12, 0xde, 0, 0,  0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0,
                                       0,    28,   0,    0,    0, 28, 0, 0, 0,    0,    0,    0,    0, 0};
    huge.resize(4096, 0xff);
    EXPECT_TRUE(useCatalogue("de", huge.data(), huge.size()));
    EXPECT_STREQ(tr("Carrier"), "Carrier");
    EXPECT_FALSE(useCatalogue("xx", whole.data(), whole.size()));
    EXPECT_EQ(currentLanguage(), "en");
}

TEST(LanguageChoice, TheDesktopEnvironmentChoosesAsGettextDoes) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* language;
    };
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
        {{{"LANG", "pt_PT.UTF-8"}}, "en"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh-CN"},
        {{{"LANG", "fr_CA.UTF-8@euro"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv:it:fr"}}, "it"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, "de"},
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANGUAGE", "de"}}, "en"},
    };
    for (const Case& test : cases) {
        static const std::map<std::string, std::string>* environment;
        environment = &test.environment;
        const std::string chosen = languageFromEnvironment([](const char* name) -> const char* {
            const auto found = environment->find(name);
            return found == environment->end() ? nullptr : found->second.c_str();
        });
        std::string given;
        for (const auto& [name, value] : test.environment) {
            given += name + "=" + value + " ";
        }
        EXPECT_EQ(chosen, test.language) << given;
    }
}

TEST_F(Translation, ThePseudoLanguageAccentsLengthensAndBracketsKeepingDirectivesAndSpaces) {
    ASSERT_TRUE(chooseLanguage("en-XA"));
    const std::string legend = tr("Press F1 to reset program");
    EXPECT_EQ(legend.front(), '[');
    EXPECT_EQ(legend.back(), ']');
    EXPECT_EQ(legend.find("Press"), std::string::npos);
    EXPECT_GT(legend.size(), std::string("Press F1 to reset program").size() * 14 / 10);
    const std::string readout = tr(" Modulation Index = m = %.2f  ");
    EXPECT_EQ(readout.substr(0, 2), " [");
    EXPECT_EQ(readout.substr(readout.size() - 3), "]  ");
    EXPECT_NE(readout.find("%.2f"), std::string::npos);
}

TEST_F(Translation, NumbersTakeTheLanguagesDecimalSeparator) {
    struct Case {
        const char* language;
        const char* shown;
    };
    for (const Case& test :
         {Case{"en", "m = 0.20, 1.5e-3, v1. 3"}, Case{"de", "m = 0,20, 1,5e-3, v1. 3"},
          Case{"pt-BR", "m = 0,20, 1,5e-3, v1. 3"}, Case{"ja", "m = 0.20, 1.5e-3, v1. 3"}}) {
        chooseLanguage(test.language);
        EXPECT_EQ(withDecimalSeparator("m = 0.20, 1.5e-3, v1. 3"), test.shown) << test.language;
    }
}

}  // namespace
