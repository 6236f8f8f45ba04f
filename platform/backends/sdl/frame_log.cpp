// The frame log's two lines: "modlab-frames: first-present <ns>" and, at the end, "modlab-frames:
// presents <count> last-change <ns>".
#include "frame_log.h"

#include <cstdio>
#include <cstdlib>

namespace modlab::sdl {

FrameLog::FrameLog(Clock clock) : clock_(clock), on_(std::getenv("MODLAB_FRAME_LOG") != nullptr) {}

void FrameLog::presented() {
    if (on_ && ++presents_ == 1) {
        std::fprintf(stderr, "modlab-frames: first-present %lld\n", static_cast<long long>(clock_()));
    }
}

void FrameLog::surfaceChanged() {
    if (on_) {
        lastSurfaceChange_ = clock_();
    }
}

void FrameLog::finish() {
    if (on_) {
        on_ = false;
        std::fprintf(stderr, "modlab-frames: presents %lld last-change %lld\n", presents_,
                     static_cast<long long>(lastSurfaceChange_));
    }
}

}  // namespace modlab::sdl
