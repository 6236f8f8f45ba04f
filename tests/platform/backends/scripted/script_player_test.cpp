// The script player, the rules the capture tool and a page's link both play by: a press goes out as a
// key-down and then a key-up, each to the window that has the keyboard when it goes out; a wait ends at
// the next key; and the state at a time is complete only with every key up to it handed out and no
// deadline of the program left up to it, the time itself included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/scripted/script.h"
#include "backends/scripted/script_player.h"
#include "win32.h"

namespace {

using modlab::BackendEvent;
using modlab::NativeWindow;
using modlab::scripted::Script;
using modlab::scripted::ScriptPlayer;

constexpr std::int64_t ms = 1'000'000;

Script parsed(const std::string& text) {
    Script script;
    std::string error;
    EXPECT_TRUE(modlab::scripted::parseScript(text, script, error)) << error;
    return script;
}

// Windows to address keys to: the player only hands their addresses on.
class Windows {
  public:
    NativeWindow* open() {
        windows_.push_back(host_.createWindow(modlab::NativeWindowSpec{}));
        return windows_.back().get();
    }

  private:
    modlab::headless::HeadlessBackend host_;
    std::vector<std::unique_ptr<NativeWindow>> windows_;
};

TEST(ScriptPlayer, HandsOutEachHalfOfAPressOnceDueToTheWindowThatHasTheKeyboardThen) {
    ScriptPlayer player(parsed("Up wait 50ms Down"));
    Windows windows;
    NativeWindow* main = windows.open();
    NativeWindow* dialog = windows.open();
    BackendEvent event;
    ASSERT_TRUE(player.takeDueKey(0, main, event));
    EXPECT_EQ(event.kind, BackendEvent::Kind::KeyDown);
    EXPECT_EQ(event.virtualKey, VK_UP);
    EXPECT_EQ(event.window, main);
    // The key-down opened a dialog: the key-up goes to it.
    ASSERT_TRUE(player.takeDueKey(0, dialog, event));
    EXPECT_EQ(event.kind, BackendEvent::Kind::KeyUp);
    EXPECT_EQ(event.window, dialog);
    EXPECT_FALSE(player.takeDueKey(50 * ms - 1, main, event)) << "Down is not due before 50 ms";
    EXPECT_FALSE(player.keyDue(50 * ms - 1));
    EXPECT_TRUE(player.keyDue(50 * ms));
    // With no window to take them, the halves due are dropped and count as handed out.
    EXPECT_FALSE(player.takeDueKey(60 * ms, nullptr, event));
    EXPECT_FALSE(player.keyDue(60 * ms));
    EXPECT_TRUE(player.done(60 * ms, -1));
}

TEST(ScriptPlayer, AWaitEndsAtTheNextKeyWhenItComesBeforeTheDeadline) {
    struct Case {
        std::int64_t deadline;
        std::int64_t wake;
    };
    ScriptPlayer player(parsed("wait 50ms Up"));
    for (const Case& c :
         {Case{-1, 50 * ms}, Case{30 * ms, 30 * ms}, Case{50 * ms, 50 * ms}, Case{70 * ms, 50 * ms}}) {
        EXPECT_EQ(player.wakeTime(c.deadline), c.wake) << c.deadline;
    }
    Windows windows;
    NativeWindow* window = windows.open();
    BackendEvent event;
    while (player.takeDueKey(50 * ms, window, event)) {
    }
    // No key left: the deadline stands.
    EXPECT_EQ(player.wakeTime(-1), -1);
    EXPECT_EQ(player.wakeTime(70 * ms), 70 * ms);
}

TEST(ScriptPlayer, TheStateAtATimeIsCompleteWithEveryKeyUpToItAndNoDeadlineLeftUpToIt) {
    struct Case {
        const char* what;
        std::int64_t atMilliseconds;
        std::int64_t now;
        int halvesTaken;  // of the presses at 0 and 100 ms
        std::int64_t deadline;
        bool complete;
    };
    const Case cases[] = {
        {"all there", 150, 150 * ms, 4, -1, true},
        {"the clock short of the time", 150, 150 * ms - 1, 4, -1, false},
        {"the clock within the time's millisecond", 150, 150 * ms + 999'999, 4, -1, true},
        {"the last key-up not handed out", 150, 150 * ms, 3, -1, false},
        {"a deadline at the time itself", 150, 150 * ms, 4, 150 * ms, false},
        {"a deadline past the time", 150, 150 * ms, 4, 150 * ms + 1, true},
        {"a key after the time is not needed", 50, 50 * ms, 2, -1, true},
        {"a key at the time is", 100, 100 * ms, 2, -1, false},
    };
    for (const Case& c : cases) {
        ScriptPlayer player(parsed("Up wait 100ms Down wait 50ms"));
        Windows windows;
        NativeWindow* window = windows.open();
        BackendEvent event;
        for (int half = 0; half < c.halvesTaken; ++half) {
            ASSERT_TRUE(player.takeDueKey(100 * ms, window, event)) << c.what;
        }
        EXPECT_EQ(player.completeAt(c.atMilliseconds, c.now, c.deadline), c.complete) << c.what;
    }
}

}  // namespace
