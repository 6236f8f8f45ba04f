// The checks of a link's script: a script within a link's limits that presses only the program's keys
// is used as it is; every other one gives the page's one-line notice, word for word, and the program
// starts at its first screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/web/link_script.h"
#include "win32.h"

namespace {

using modlab::web::LinkFragment;
using Status = LinkFragment::Status;

constexpr const char* programKeys = "Up Down F1 F2";

// Up to ten minutes of program time exactly.
TEST(LinkScript, AScriptWithinTheLimitsIsUsedAsItIs) {
    std::string notice = "left from before";
    const std::optional<modlab::scripted::Script> script = modlab::web::checkLinkScript(
        LinkFragment{Status::Decoded, "Up*2 wait 599.9s F2"}, programKeys, notice);
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(notice, "");
    ASSERT_EQ(script->keys.size(), 3u);
    EXPECT_EQ(script->keys[2].virtualKey, VK_F2);
    EXPECT_EQ(script->endMilliseconds, modlab::web::longestLinkProgramMilliseconds);
}

TEST(LinkScript, NoScriptStartsTheProgramWithoutANotice) {
    std::string notice;
    EXPECT_FALSE(modlab::web::checkLinkScript(LinkFragment{}, programKeys, notice).has_value());
    EXPECT_EQ(notice, "");
}

TEST(LinkScript, AScriptThatCannotBeUsedGivesTheNoticeThatSaysWhy) {
    struct Case {
        LinkFragment fragment;
        const char* why;
    };
    const Case cases[] = {
        {{Status::NotPercentEncoding, ""}, "it is not valid percent-encoding"},
        {{Status::TooLong, ""}, "it is longer than 2,000 characters"},
        {{Status::Decoded, "wait 600.001s"},
         "'wait 600.001s' needs a time such as 2.5s or 40ms, in whole milliseconds, at most ten minutes"},
        {{Status::Decoded, "wait 11min"},
         "'wait 11min' needs a time such as 2.5s or 40ms, in whole milliseconds, at most ten minutes"},
        {{Status::Decoded, "wait 300s wait 300.1s"},
         "the script runs longer than ten minutes of program time"},
        {{Status::Decoded, "Up F3"}, "it presses a key this program does not read (its keys: Up Down F1 F2)"},
        {{Status::Decoded, "Up Left"}, "unknown key 'Left' in the script (keys: Up Down F1 F2)"},
    };
    for (const Case& c : cases) {
        std::string notice;
        EXPECT_FALSE(modlab::web::checkLinkScript(c.fragment, programKeys, notice).has_value()) << c.why;
        EXPECT_EQ(notice, std::string("This link's script was not used: ") + c.why +
                              ". The program starts at its first screen.");
    }
}

}  // namespace
