// Drawing a case on a canvas and taking digests of its pixels, the same on both GDIs.
#include "reference_canvas.h"

#include <algorithm>

namespace modlab::wine_reference {

std::vector<COLORREF> casePixels(Canvas& canvas, const Batch& batch, int index) {
    canvas.fill(background);
    MoveToEx(canvas.hdc(), 0, 0, nullptr);
    drawCase(canvas.hdc(), batch, index);
    return canvas.pixels();
}

std::uint64_t chunkDigest(Canvas& canvas, const Batch& batch, int chunk) {
    std::uint64_t digest = emptyDigest;
    const int end = std::min(batch.count, (chunk + 1) * chunkSize);
    for (int index = chunk * chunkSize; index < end; ++index) {
        digest = addToDigest(digest, casePixels(canvas, batch, index));
    }
    return digest;
}

}  // namespace modlab::wine_reference
