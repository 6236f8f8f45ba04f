// The page's paced run and its links: a program in miniature (a 50 ms timer that Enter starts and
// pauses, Up noting how many ticks it has seen) runs on a page that wakes late or only at animation
// frames, takes keys at odd moments and may freeze; the link it offers, replayed the way a page opened
// from it replays it, must bring the miniature to the same state. A sweep in miniature (a step every
// 3 ms) must see the same steps and keys at the same times whether the page wakes for each step or only
// at frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "backends/scripted/script.h"
#include "backends/web/key_history.h"
#include "backends/web/paced_run.h"
#include "win32.h"

namespace {

using modlab::BackendEvent;
using modlab::NativeWindow;
using modlab::web::PacedRun;
using modlab::web::PageLink;

constexpr std::int64_t ms = 1'000'000;
constexpr std::int64_t sixtyHertz = 16'666'667;  // a display's frame

struct Key {
    std::int64_t atMs;
    int virtualKey;
};

// What the miniature shows.
struct State {
    int ticks = 0;
    bool running = false;
    std::vector<int> ticksAtUp;
    friend bool operator==(const State&, const State&) = default;
};

// Like a timer program: input first, then at most one tick (missed ticks merge), then a wait. Its timer
// runs while it runs, or from the start (`alwaysTicking`, a tick then does nothing while paused); it
// tells `drew` when it draws: on a key and on a tick that counts.
struct Miniature {
    explicit Miniature(bool& drawn, bool ticking = false) : drew(drawn), alwaysTicking(ticking) {}
    bool& drew;
    bool alwaysTicking;
    State state;
    std::int64_t due = -1;
    void step(modlab::Backend& backend) {
        if (alwaysTicking && due < 0) {
            due = backend.nowNanoseconds() + 50 * ms;
        }
        BackendEvent event;
        while (backend.pollEvent(event)) {
            if (event.kind != BackendEvent::Kind::KeyDown) {
                continue;
            }
            drew = true;
            if (event.virtualKey == VK_RETURN) {
                state.running = !state.running;
                if (!alwaysTicking) {
                    due = state.running ? backend.nowNanoseconds() + 50 * ms : -1;
                }
            } else if (event.virtualKey == VK_UP) {
                state.ticksAtUp.push_back(state.ticks);
            }
        }
        const std::int64_t now = backend.nowNanoseconds();
        if (due >= 0 && now >= due) {
            if (state.running) {
                ++state.ticks;
                drew = true;
            }
            due += 50 * ms * ((now - due) / (50 * ms) + 1);
        }
        backend.waitForEvent(due);
    }
};

struct NoWindow final : NativeWindow {
    int clientWidth() const override { return 0; }
    int clientHeight() const override { return 0; }
    void show(bool) override {}
    void minimize() override {}
    void restore() override {}
    void setTitle(const std::string&) override {}
    void surfaceChanged(const modlab::gdi::Surface&) override {}
    void setEnabled(bool) override {}
};

struct LinkShown {
    PageLink link;
};
struct HandedOver {};

// A page whose clock the test drives: keys arrive at given real times, a wait on a deadline wakes
// `lateMs` late, or at the first animation frame after that or after a key (`frameNs`, 0: none), a
// freeze holds the page up for a while (hidden, if asked), and the visitor asks for a link at
// `linkAtMs`.
// Showing the link ends the run (LinkShown); so does the hand-over to the page, when asked (HandedOver).
class FakePage final : public modlab::web::PageBackend {
  public:
    std::vector<Key> keys;
    std::int64_t lateMs = 0;
    std::int64_t frameNs = 0;
    std::int64_t freezeAtMs = -1, freezeForMs = 0;
    std::int64_t linkAtMs = -1;
    bool endAtHandOver = false;
    bool drew = false;             // the miniature drew since the run last asked
    bool hiddenWhileHeld = false;  // the freeze is a hidden tab's

    std::unique_ptr<NativeWindow> createWindow(const modlab::NativeWindowSpec&) override { return nullptr; }
    bool pollEvent(BackendEvent& event) override {
        if (queue_.empty()) {
            return false;
        }
        event = queue_.front().first;
        queue_.pop_front();
        return true;
    }
    void waitForEvent(std::int64_t deadline) override {
        ++waits;
        const std::int64_t wake = deadline < 0 ? INT64_MAX : deadline + lateMs * ms;
        const std::int64_t key = next_ < keys.size() ? keyArrival(next_) : INT64_MAX;
        const std::int64_t link = linkAtMs >= 0 ? start_ + linkAtMs * ms : INT64_MAX;
        std::int64_t until = std::min({wake, key, link});
        ASSERT_NE(until, INT64_MAX) << "the program waits for ever";
        if (frameNs > 0) {
            until = start_ + (until - start_ + frameNs - 1) / frameNs * frameNs;
        }
        moveTo(until);
        if (linkAtMs >= 0 && link <= real_) {
            linkAtMs = -1;
            linkWanted_ = true;
        }
        // Every key that has arrived by now, each with its time (a key down and up together).
        for (; next_ < keys.size() && keyArrival(next_) <= real_; ++next_) {
            for (bool down : {true, false}) {
                BackendEvent event;
                event.kind = down ? BackendEvent::Kind::KeyDown : BackendEvent::Kind::KeyUp;
                event.virtualKey = keys[next_].virtualKey;
                queue_.emplace_back(event, keyArrival(next_));
            }
        }
    }
    std::int64_t nowNanoseconds() override {
        moveTo(real_ + 20'000);  // the program's own work takes time too
        return real_;
    }
    std::int64_t performanceFrequency() override { return 0; }
    std::int64_t performanceCount() override { return 0; }
    bool grantTimer() override { return true; }
    int fullScreenClientWidth() override { return 0; }
    int messageBox(NativeWindow*, const std::string&, const std::string&, unsigned) override { return 0; }
    void setClipboardText(const std::string&) override {}
    NativeWindow* keyboardWindow() const override { return &window_; }
    void presentNow() override {
        if (endAtHandOver) {
            throw HandedOver{};
        }
    }
    std::optional<std::int64_t> nextInputArrival() override {
        if (queue_.empty()) {
            return std::nullopt;
        }
        return queue_.front().second;
    }
    void yieldToPage() override {}
    void deadlineReached() override {}
    bool takePictureChanged() override { return std::exchange(drew, false); }
    bool takeHidden() override { return std::exchange(hidden_, false); }
    bool takeLinkRequest() override { return std::exchange(linkWanted_, false); }
    void showLink(const PageLink& link) override { throw LinkShown{link}; }

    // Real milliseconds since the page opened.
    std::int64_t elapsedMs() const { return (real_ - start_) / ms; }
    int waits = 0;  // times the page slept

  private:
    // A key comes inside its millisecond, as on a real page.
    std::int64_t keyArrival(std::size_t key) const { return start_ + keys[key].atMs * ms + ms / 2; }
    void moveTo(std::int64_t time) {
        if (freezeAtMs >= 0 && time >= start_ + freezeAtMs * ms) {
            time += freezeForMs * ms;
            freezeAtMs = -1;
            hidden_ = hiddenWhileHeld;
        }
        real_ = std::max(real_, time);
    }

    const std::int64_t start_ = 7'000 * ms;  // the page's clock is not the program's
    std::int64_t real_ = start_;
    std::size_t next_ = 0;
    std::deque<std::pair<BackendEvent, std::int64_t>> queue_;  // with when each arrived
    bool linkWanted_ = false;
    bool hidden_ = false;
    mutable NoWindow window_;
};

// Runs the miniature live on `page` until the page shows its link; the state then and the link.
std::pair<State, PageLink> runLive(std::unique_ptr<FakePage> page, bool alwaysTicking) {
    bool& drew = page->drew;
    PacedRun run(std::move(page), modlab::scripted::Script{});
    Miniature miniature{drew, alwaysTicking};
    try {
        for (;;) {
            miniature.step(run);
        }
    } catch (const LinkShown& shown) {
        return {miniature.state, shown.link};
    }
}

// The state a page opened from the link shows first: the script played up to the hand-over.
State replay(const std::string& script, bool alwaysTicking) {
    modlab::scripted::Script parsed;
    std::string error;
    EXPECT_TRUE(modlab::scripted::parseScript(script, parsed, error)) << error << ": " << script;
    auto page = std::make_unique<FakePage>();
    page->endAtHandOver = true;
    bool& drew = page->drew;
    PacedRun run(std::move(page), parsed);
    Miniature miniature{drew, alwaysTicking};
    try {
        for (;;) {
            miniature.step(run);
        }
    } catch (const HandedOver&) {
        return miniature.state;
    }
}

TEST(PacedRunTest, TheLinkBringsTheProgramToWhatTheVisitorSees) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::int64_t lateMs;
        std::int64_t linkAtMs;
        const char* script;  // nullptr: not checked
        bool alwaysTicking = false;
    };
    const Case cases[] = {
        {"Up between ticks, then paused",
         {{300, VK_RETURN}, {777, VK_UP}, {2100, VK_RETURN}},
         0,
         4000,
         nullptr},
        // The page wakes 3 ms late; Up arrives in that gap after a tick was due, so it comes after it.
        {"keys inside late wakes",
         {{300, VK_RETURN}, {851, VK_UP}, {1302, VK_UP}, {1650, VK_RETURN}},
         3,
         3000,
         nullptr},
        {"link while the timer runs", {{120, VK_RETURN}, {640, VK_UP}}, 2, 1777, nullptr},
        {"running from the link on", {{5, VK_RETURN}}, 1, 12'345, nullptr},
        // Nothing runs between these keys: the waits between them are left out.
        {"idle keys", {{1000, VK_UP}, {2500, VK_UP}, {7000, VK_UP}}, 0, 9000, "wait 1ms Up*3"},
        {"nothing pressed", {}, 0, 500, ""},
        // A timer ticking from the start, doing nothing while paused: only the ticks between keys show.
        {"keys among quiet ticks",
         {{1000, VK_UP}, {2321, VK_UP}, {4117, VK_UP}, {5003, VK_RETURN}, {6150, VK_RETURN}, {7777, VK_UP}},
         2,
         9000,
         "wait 1001ms Up*3 Enter wait 1.15s Enter Up wait 98ms",
         true},
        {"keys among quiet ticks, link while running",
         {{1000, VK_UP}, {1420, VK_UP}, {2222, VK_RETURN}, {2950, VK_UP}},
         1,
         3333,
         "wait 1001ms Up*2 Enter wait 750ms Up wait 382ms",
         true},
    };
    for (const Case& c : cases) {
        for (const std::int64_t frameNs : {std::int64_t{0}, sixtyHertz}) {
            SCOPED_TRACE(testing::Message() << c.what << (frameNs > 0 ? ", at frames" : ""));
            auto page = std::make_unique<FakePage>();
            page->keys = c.keys;
            page->lateMs = c.lateMs;
            page->frameNs = frameNs;
            page->linkAtMs = c.linkAtMs;
            const auto [live, link] = runLive(std::move(page), c.alwaysTicking);
            EXPECT_TRUE(link.keptPace);
            EXPECT_TRUE(link.fits);
            EXPECT_FALSE(link.clicked);
            if (c.script != nullptr) {
                EXPECT_EQ(link.script, c.script);
            }
            EXPECT_EQ(replay(link.script, c.alwaysTicking), live) << link.script;
        }
    }
}

// A page held up for a moment catches up, so that its link still holds; one held up longer, or hidden
// meanwhile (a background tab), goes on from where it was, without the missed ticks in a burst.
TEST(PacedRunTest, APageHeldUpCatchesUpOnlyForAMoment) {
    struct Case {
        std::int64_t heldMs;
        bool hidden;
        bool catchesUp;
        std::int64_t frameNs = 0;
    };
    for (const Case& c : {Case{600, false, true}, Case{5000, false, false}, Case{300, true, false},
                          Case{600, false, true, sixtyHertz}, Case{300, true, false, sixtyHertz}}) {
        SCOPED_TRACE(testing::Message() << c.heldMs << (c.frameNs > 0 ? " ms, at frames" : " ms"));
        auto page = std::make_unique<FakePage>();
        FakePage& seen = *page;
        page->frameNs = c.frameNs;
        page->keys = {{100, VK_RETURN}};
        page->freezeAtMs = 1000;
        page->freezeForMs = c.heldMs;
        page->hiddenWhileHeld = c.hidden;
        PacedRun run(std::move(page), modlab::scripted::Script{});
        Miniature miniature{seen.drew};
        while (seen.elapsedMs() < 1000 + c.heldMs + 100) {
            miniature.step(run);
        }
        const int ticksAfter = miniature.state.ticks;
        // From 100 ms on, a tick every 50 ms: caught up, or only the ticks before the page was held.
        EXPECT_NEAR(ticksAfter, c.catchesUp ? (c.heldMs + 900) / 50 : 900 / 50 + 2, 2);
        seen.linkAtMs = 1000 + c.heldMs + 600;
        try {
            for (;;) {
                miniature.step(run);
            }
        } catch (const LinkShown& shown) {
            EXPECT_EQ(shown.link.keptPace, c.catchesUp);
        }
        EXPECT_NEAR(miniature.state.ticks - ticksAfter, 10, 1) << "the pace after";
    }
}

// Like the amplitude-modulation sweep: input first, then a step once 3 ms have passed since the reading
// taken before the last one (Enter starts and pauses it), then a wait for the next step or, paused, for
// input. It notes the time of every step and every key it takes.
struct SweepMiniature {
    struct Seen {
        std::int64_t at;
        int what;  // 0: a step, else the key
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    std::vector<Seen> seen;
    bool running = false;
    std::int64_t lastStep = -3 * ms;
    void step(modlab::Backend& backend) {
        BackendEvent event;
        while (backend.pollEvent(event)) {
            if (event.kind == BackendEvent::Kind::KeyDown) {
                seen.push_back({backend.nowNanoseconds(), event.virtualKey});
                running = running != (event.virtualKey == VK_RETURN);
            }
        }
        if (!running) {
            backend.waitForEvent(-1);
            return;
        }
        const std::int64_t now = backend.nowNanoseconds();
        if (now - lastStep < 3 * ms) {
            backend.waitForEvent(lastStep + 3 * ms);
            return;
        }
        seen.push_back({now, 0});
        lastStep = now;
    }
};

// Woken only at the display's frames, the page still steps the sweep at every 3 ms of the program's
// clock and hands it each key at the millisecond the key arrived: the program sees what it sees on a
// page that wakes at each step, while the page sleeps once a frame instead of once a step.
TEST(PacedRunTest, AtFramesTheProgramSeesTheSameStepsAndKeys) {
    const std::vector<Key> keys = {{47, VK_RETURN},   {1234, VK_UP},     {1235, VK_UP}, {1240, VK_DOWN},
                                   {2001, VK_RETURN}, {2400, VK_RETURN}, {2417, VK_UP}};
    struct Run {
        std::vector<SweepMiniature::Seen> seen;
        int waits;
    };
    const auto run = [&](std::int64_t frameNs) {
        auto page = std::make_unique<FakePage>();
        FakePage& seen = *page;
        page->keys = keys;
        page->frameNs = frameNs;
        PacedRun paced(std::move(page), modlab::scripted::Script{});
        SweepMiniature sweep;
        while (seen.elapsedMs() < 3000) {
            sweep.step(paced);
        }
        // What the program saw up to a time both runs have passed.
        std::erase_if(sweep.seen, [](const SweepMiniature::Seen& s) { return s.at > 2900 * ms; });
        return Run{sweep.seen, seen.waits};
    };
    const Run eachStep = run(0);
    const Run atFrames = run(sixtyHertz);
    EXPECT_EQ(atFrames.seen, eachStep.seen);
    // Each key at the end of the millisecond it arrived in on the page, whose clock started with the
    // program's (the program's own reads move its clock by microseconds).
    std::size_t keysSeen = 0;
    for (const SweepMiniature::Seen& s : atFrames.seen) {
        if (s.what != 0) {
            ASSERT_LT(keysSeen, keys.size());
            EXPECT_EQ(s.what, keys[keysSeen].virtualKey);
            EXPECT_NEAR(static_cast<double>(s.at), static_cast<double>((keys[keysSeen].atMs + 1) * ms),
                        ms / 10)
                << keysSeen;
            ++keysSeen;
        }
    }
    EXPECT_EQ(keysSeen, keys.size());
    const auto steps = std::count_if(atFrames.seen.begin(), atFrames.seen.end(),
                                     [](const SweepMiniature::Seen& s) { return s.what == 0; });
    EXPECT_GT(steps, 2300 / 3);  // running 1954 + 500 ms of the 2900
    // A wait a frame (and one for each key that came between frames), not one a step.
    EXPECT_LE(atFrames.waits, 2900 / 16 + 2 * static_cast<int>(keys.size()) + 10);
    EXPECT_GT(eachStep.waits, steps);
}

TEST(KeyHistoryTest, ScriptsParseBackToTheKeysAndTheirTimes) {
    // Keys at times that need every form: repeats 100 ms apart, waits of 0 ms, seconds, long pauses.
    const std::vector<std::vector<Key>> histories = {
        {},
        {{0, VK_UP}, {100, VK_UP}, {200, VK_UP}, {300, VK_DOWN}},
        {{0, VK_UP}, {0, VK_UP}, {40, VK_RETURN}, {2540, VK_F2}, {2640, VK_RETURN}},
        {{7, VK_DOWN}, {107, VK_DOWN}, {1107, VK_DOWN}, {1207, VK_DOWN}, {61'234, VK_F3}},
    };
    for (const std::int64_t end : {0, 5, 70'000}) {
        for (const std::vector<Key>& keys : histories) {
            modlab::web::KeyHistory history;
            for (const Key& key : keys) {
                history.add(modlab::web::TakenKey(key.atMs, key.virtualKey));
            }
            const std::int64_t last = keys.empty() ? 0 : keys.back().atMs;
            const std::string script = history.script(std::max(end, last));
            modlab::scripted::Script parsed;
            std::string error;
            ASSERT_TRUE(modlab::scripted::parseScript(script, parsed, error)) << error << ": " << script;
            ASSERT_EQ(parsed.keys.size(), keys.size()) << script;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                EXPECT_EQ(parsed.keys[i].atMilliseconds, keys[i].atMs) << script;
                EXPECT_EQ(parsed.keys[i].virtualKey, keys[i].virtualKey) << script;
            }
            EXPECT_EQ(parsed.endMilliseconds, std::max(end, last)) << script;
        }
    }
}

// A page used for hours: the keys past what a link may hold are not kept, and the link says it does not
// fit.
TEST(KeyHistoryTest, KeysPastWhatALinkMayHoldAreNotKept) {
    modlab::web::KeyHistory history;
    for (std::int64_t at = 0; at <= 3 * 3'600'000; at += 1'000) {
        history.add(modlab::web::TakenKey(at, at % 2'000 == 0 ? VK_UP : VK_DOWN));
        if (at <= modlab::web::longestLinkProgramMilliseconds) {
            ASSERT_FALSE(history.beyondLinks()) << at;
            ASSERT_EQ(history.size(), static_cast<std::size_t>(at / 1'000 + 1));
        }
    }
    EXPECT_TRUE(history.beyondLinks());
    EXPECT_EQ(history.size(), 0u);
}

TEST(KeyHistoryTest, TimesTakeTheShorterForm) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0ms"},     {40, "40ms"},    {100, "0.1s"},       {250, "250ms"},
        {2500, "2.5s"}, {60'000, "60s"}, {61'234, "61234ms"},
    };
    for (const auto& [milliseconds, text] : cases) {
        EXPECT_EQ(modlab::web::scriptTimeText(milliseconds), text);
    }
}

}  // namespace
