// How late the kernel wakes a timed wait on this machine, learnt from the waits themselves. A wait that
// must end on time sleeps until the deadline less this estimate and covers the rest by watching the clock:
// on a virtual machine a timed wake-up comes 50-100 us late, which at a 3 ms pace would cost several per
// cent of the steps, while the watched stretch costs only about as much CPU.
#pragma once

#include <algorithm>
#include <cstdint>

namespace modlab::sdl {

class WakeLateness {
  public:
    // The most a wait ever watches the clock: beyond it a slow machine pays with lateness, not CPU.
    static constexpr std::int64_t maxNanoseconds = 200'000;

    std::int64_t estimate() const { return estimate_; }

    // A timed wait that asked to wake at `asked` woke at `woke`. A moving average over about the last
    // sixteen waits follows the machine's load without jumping at one slow wake-up.
    void record(std::int64_t asked, std::int64_t woke) {
        const std::int64_t late = std::clamp<std::int64_t>(woke - asked, 0, maxNanoseconds);
        estimate_ += (late - estimate_) / 16;
    }

  private:
    std::int64_t estimate_ = 0;
};

}  // namespace modlab::sdl
