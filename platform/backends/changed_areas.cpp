// Finds changed areas by comparing with a copy of what was shown: whole rows first (most are unchanged),
// then, in a changed row, the first and last pixel that differ.
#include "backends/changed_areas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace modlab {

namespace {

// Whether a row is what was shown, with the mark bits set. Most rows are, and each is read whole: two
// pixels a step and no early exit, which in WebAssembly takes a third of the time of a pixel-by-pixel
// comparison (the page does this pass at every frame).
bool sameRow(const gdi::Color* now, const gdi::Color* was, int width, gdi::Color bits) {
    const std::uint64_t pairBits = static_cast<std::uint64_t>(bits) << 32 | bits;
    std::uint64_t differ = 0;
    int i = 0;
    for (; i + 2 <= width; i += 2) {
        std::uint64_t pairNow = 0;
        std::uint64_t pairWas = 0;
        std::memcpy(&pairNow, now + i, sizeof pairNow);
        std::memcpy(&pairWas, was + i, sizeof pairWas);
        differ |= (pairNow | pairBits) ^ pairWas;
    }
    for (; i < width; ++i) {
        differ |= (now[i] | bits) ^ was[i];
    }
    return differ == 0;
}

}  // namespace

std::vector<ChangedArea> ChangedAreas::take(const gdi::Surface& surface) {
    const int width = surface.width();
    const int height = surface.height();
    const std::vector<gdi::Color>& pixels = surface.pixels();
    if (width == 0 || height == 0) {
        forget();
        return {};
    }
    const gdi::Color bits = markBits_;
    const auto mark = [bits](gdi::Color color) { return color | bits; };
    const auto same = [bits](gdi::Color now, gdi::Color was) { return (now | bits) == was; };
    if (width != shownWidth_ || height != shownHeight_ || shown_.size() != pixels.size()) {
        // Written once, not cleared first: a new copy is fresh memory, and touching it costs. The copy of
        // a larger size goes first, so that a window made small again keeps only what its size needs.
        if (shown_.capacity() > pixels.size()) {
            shown_ = std::vector<gdi::Color>();
        }
        shown_.clear();
        shown_.reserve(pixels.size());
        std::transform(pixels.begin(), pixels.end(), std::back_inserter(shown_), mark);
        shownWidth_ = width;
        shownHeight_ = height;
        return {{0, 0, width, height}};
    }
    std::vector<ChangedArea> areas;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(gdi::Color);
    for (int bandTop = 0; bandTop < height; bandTop += bandHeight) {
        const int bandEnd = std::min(height, bandTop + bandHeight);
        int left = width, right = -1, top = -1, bottom = -1;
        for (int row = bandTop; row < bandEnd; ++row) {
            const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
            const gdi::Color* now = pixels.data() + start;
            gdi::Color* was = shown_.data() + start;
            if (bits == 0 ? std::memcmp(now, was, rowBytes) == 0 : sameRow(now, was, width, bits)) {
                continue;
            }
            int first = 0;
            while (same(now[first], was[first])) {
                ++first;
            }
            int last = width - 1;
            while (same(now[last], was[last])) {
                --last;
            }
            std::transform(now + first, now + last + 1, was + first, mark);
            left = std::min(left, first);
            right = std::max(right, last);
            if (top < 0) {
                top = row;
            }
            bottom = row;
        }
        if (top >= 0) {
            areas.push_back({left, top, right - left + 1, bottom - top + 1});
        }
    }
    return areas;
}

void ChangedAreas::forget() {
    shown_ = std::vector<gdi::Color>();
    shownWidth_ = shownHeight_ = 0;
}

}  // namespace modlab
