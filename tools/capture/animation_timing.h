// When the frames of an animation are taken and how long each is shown. GIF delays count hundredths of a
// second, so each frame is taken at the hundredth nearest to its ideal time: the delays of a rate that
// does not divide 100 alternate (30 fps: 3, 3, 4, ...) and never drift from the virtual clock.
#pragma once

#include <cstdint>

namespace modlab::capture {

// Rates above 50 frames a second would need delays under 2 hundredths, which browsers slow down.
constexpr int fastestFrameRate = 50;

// Frames in an animation of `durationMilliseconds` at `fps`: enough to cover it, at least one.
constexpr std::int64_t frameCount(std::int64_t durationMilliseconds, int fps) {
    const std::int64_t frames = (durationMilliseconds * fps + 999) / 1000;
    return frames > 0 ? frames : 1;
}

// Hundredths of a second from the start of the animation to frame `index`.
constexpr std::int64_t frameCentiseconds(std::int64_t index, int fps) {
    return (200 * index + fps) / (2 * static_cast<std::int64_t>(fps));
}

constexpr std::int64_t frameMilliseconds(std::int64_t index, int fps) {
    return 10 * frameCentiseconds(index, fps);
}

}  // namespace modlab::capture
