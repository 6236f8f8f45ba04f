// An animated GIF written frame by frame: each frame stores only the rectangle that changed since the
// one before (unchanged pixels inside it transparent), with its own colour table; a frame equal to the
// one before lengthens that one's delay instead of adding a frame. The animation loops for ever.
// The bytes depend only on the frames, their delays and the scale. It writes to a file it is given and
// never decides where.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "gdi/surface.h"

namespace modlab::capture {

class GifWriter {
  public:
    // Every frame has the size of the first; each pixel is written as scale x scale pixels.
    GifWriter(std::FILE* file, int width, int height, int scale);

    // Adds a frame shown for `delayCentiseconds` hundredths of a second.
    void addFrame(const gdi::Surface& frame, int delayCentiseconds);
    // Shows the frame before `delayCentiseconds` longer: what addFrame does with a frame known to equal
    // it, without comparing the two.
    void holdFrame(int delayCentiseconds);
    // Writes the last frame and the trailer; false when anything could not be written, with errno
    // saying why.
    bool finish();

    int framesWritten() const { return framesWritten_; }

  private:
    struct Rectangle {
        int left = 0, top = 0, width = 0, height = 0;
    };
    Rectangle changedArea(const gdi::Surface& frame) const;
    // Encodes the area of the frame as an image (descriptor, colour table, data) held until its delay
    // is known.
    void encodePending(const gdi::Surface& frame, Rectangle area, bool transparentWhereUnchanged);
    void writePending();
    void put(const std::vector<std::uint8_t>& bytes);
    void fail(int error);

    std::FILE* file_;
    int width_, height_, scale_;
    gdi::Surface previous_;
    bool havePrevious_ = false;
    std::vector<std::uint8_t> pending_;  // the encoded image waiting for its delay
    bool pendingTransparent_ = false;
    int pendingTransparentIndex_ = 0;
    long pendingDelay_ = 0;
    int framesWritten_ = 0;
    int error_ = 0;  // the errno of the first failure
};

}  // namespace modlab::capture
