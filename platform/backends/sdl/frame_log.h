// The desktop backend's frame log, read by bench/desktop_bench.py. With MODLAB_FRAME_LOG set it writes to
// stderr when the first present happens and, at shut-down, how many presents there were and when the
// pixels last changed (monotonic nanoseconds). Without it, every call does nothing.
#pragma once

#include <cstdint>

namespace modlab::sdl {

class FrameLog {
  public:
    using Clock = std::int64_t (*)();

    // On when MODLAB_FRAME_LOG is set; `clock` is the backend's monotonic clock.
    explicit FrameLog(Clock clock);

    void presented();
    void surfaceChanged();
    // Writes the totals, once.
    void finish();

  private:
    Clock clock_;
    bool on_;
    long long presents_ = 0;
    std::int64_t lastSurfaceChange_ = 0;
};

}  // namespace modlab::sdl
