// The words every description shares: a clause made a sentence in each language's letters, and numbers
// to three figures with the language's decimal separator while the data keep the number itself.
#include <gtest/gtest.h>

#include "describing.h"

namespace {

TEST(Describing, AClauseBecomesASentenceWithACapitalInEachScript) {
    struct Case {
        const char* clause;
        const char* sentence;
    };
    const Case cases[] = {
        {"the phasors have not started", "The phasors have not started."},
        {"\xc3\xa9tat initial", "\xc3\x89tat initial."},      // état
        {"\xc3\xb7 not a letter", "\xc3\xb7 not a letter."},  // ÷ has no capital
        {"\xc3\x9f", "\xc3\x9f."},                            // ß neither
        {"\xd1\x84\xd0\xb0\xd0\xb7\xd0\xbe\xd1\x80\xd1\x8b",
         "\xd0\xa4\xd0\xb0\xd0\xb7\xd0\xbe\xd1\x80\xd1\x8b."},      // фазоры
        {"\xd0\xb0", "\xd0\x90."},                                  // а
        {"\xd1\x91", "\xd0\x81."},                                  // ё
        {"\xe7\x9b\xb8\xe4\xbd\x8d", "\xe7\x9b\xb8\xe4\xbd\x8d."},  // 相位
        {"", "."},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(sentence(test.clause), test.sentence) << test.clause;
    }
    // Chinese and Japanese end a sentence with their own full stop.
    for (const char* language : {"zh-CN", "ja"}) {
        chooseLanguage(language);
        EXPECT_EQ(sentence("\xe7\x9b\xb8\xe4\xbd\x8d"), "\xe7\x9b\xb8\xe4\xbd\x8d\xe3\x80\x82")
            << language;  // 相位。
    }
    chooseLanguage("en");
}

TEST(Describing, NumbersAreShownWithTheLanguagesSeparatorAndKeptWhole) {
    chooseLanguage("fr");
    EXPECT_EQ(threeFigures(0.765), "0,765");
    EXPECT_EQ(threeFigures(1.234e-14), "1,23e-14");
    EXPECT_EQ(threeFigures(278.4), "278");
    const DescribedValue value = drawnValue(-2.3333);
    EXPECT_EQ(value.shown, "-2,33");
    EXPECT_DOUBLE_EQ(value.number, -2.3333);
    EXPECT_EQ(exactValue(0.05).shown, "0,05");
    chooseLanguage("en");
    EXPECT_EQ(threeFigures(0.765), "0.765");
}

}  // namespace
