// A canvas for the reference cases: a device context on a pixel buffer of canvasWidth x canvasHeight,
// one implementation on the system's GDI (a DIB section in a memory DC) and one on ours. It only
// provides the pixels; what is drawn is up to reference_cases.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reference_cases.h"

namespace modlab::wine_reference {

class Canvas {
  public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC hdc() const;
    void fill(COLORREF colour);
    // The pixels as COLORREF values, rows from the top.
    std::vector<COLORREF> pixels() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The canvas after drawing case `index` of the batch on the background.
std::vector<COLORREF> casePixels(Canvas& canvas, const Batch& batch, int index);
// The digest of the cases [chunk * chunkSize, (chunk + 1) * chunkSize) of the batch.
std::uint64_t chunkDigest(Canvas& canvas, const Batch& batch, int chunk);

}  // namespace modlab::wine_reference
