// The virtual clock of the backends that run a program without waiting for real time: the headless
// backend, and a page's start from a link's script. It counts nanoseconds from the backend's start and
// moves only when the program waits, and by one microsecond per read, so that polling code moves on. Its
// performance counter counts from the machine's start, as on a real machine, where it is already far
// from 0 when the program first reads it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace modlab {

class VirtualClock {
  public:
    static constexpr std::int64_t defaultPerformanceFrequency = 10'000'000;

    std::int64_t now() const { return nanoseconds_; }
    // What the program reads: the time, after which a microsecond has passed.
    std::int64_t read() {
        const std::int64_t time = nanoseconds_;
        nanoseconds_ += readCost;
        return time;
    }
    // Waits move the clock forward only.
    void moveTo(std::int64_t nanoseconds) { nanoseconds_ = std::max(nanoseconds_, nanoseconds); }
    void leap(std::int64_t nanoseconds) { nanoseconds_ += std::max<std::int64_t>(nanoseconds, 0); }

    // The performance counter, `frequency` counts a second, at `nanoseconds` on a virtual clock.
    static std::int64_t performanceCountAt(std::int64_t nanoseconds, std::int64_t frequency) {
        const std::int64_t sinceMachineStart = nanoseconds + machineUptimeAtStart;
        // Split into seconds and the rest so that the product cannot overflow.
        return sinceMachineStart / nanosecondsPerSecond * frequency +
               sinceMachineStart % nanosecondsPerSecond * frequency / nanosecondsPerSecond;
    }

  private:
    static constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
    static constexpr std::int64_t readCost = 1'000;
    // The machine has been up for an hour when the program starts.
    static constexpr std::int64_t machineUptimeAtStart = 3'600 * nanosecondsPerSecond;

    std::int64_t nanoseconds_ = 0;
};

}  // namespace modlab
