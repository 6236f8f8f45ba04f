// The desktop backend's estimate of how late a timed wait wakes: it follows the machine's usual
// lateness, never asks a wait to watch the clock for long, and is not moved by a wait that woke early.
#include <gtest/gtest.h>

#include "wake_lateness.h"

namespace modlab::sdl {
namespace {

constexpr std::int64_t microsecond = 1000;

TEST(WakeLateness, SettlesOnASteadyLatenessAndFollowsAChange) {
    WakeLateness lateness;
    EXPECT_EQ(lateness.estimate(), 0);
    for (int i = 0; i < 200; ++i) {
        lateness.record(10'000 * microsecond, 10'080 * microsecond);
    }
    EXPECT_NEAR(static_cast<double>(lateness.estimate()), 80.0 * microsecond, 2.0 * microsecond);
    for (int i = 0; i < 200; ++i) {
        lateness.record(10'000 * microsecond, 10'030 * microsecond);
    }
    EXPECT_NEAR(static_cast<double>(lateness.estimate()), 30.0 * microsecond, 2.0 * microsecond);
}

TEST(WakeLateness, OneSlowWakeUpMovesItLittleAndNothingMovesItPastTheCap) {
    WakeLateness lateness;
    for (int i = 0; i < 200; ++i) {
        lateness.record(0, 50 * microsecond);
    }
    const std::int64_t settled = lateness.estimate();
    lateness.record(0, 5'000 * microsecond);  // one wake-up five milliseconds late
    EXPECT_LE(lateness.estimate() - settled, WakeLateness::maxNanoseconds / 16 + 1);
    for (int i = 0; i < 500; ++i) {
        lateness.record(0, 1'000'000 * microsecond);
    }
    EXPECT_LE(lateness.estimate(), WakeLateness::maxNanoseconds);
}

TEST(WakeLateness, AWaitThatWokeEarlyCountsAsOnTime) {
    WakeLateness lateness;
    for (int i = 0; i < 200; ++i) {
        lateness.record(1'000 * microsecond, 900 * microsecond);
    }
    EXPECT_EQ(lateness.estimate(), 0);
}

}  // namespace
}  // namespace modlab::sdl
