// A surface: the 32-bit pixel buffer of a window's client area (or of a test), in COLORREF values
// 0x00BBGGRR, with the list of the texts those pixels show. It only stores them; drawing happens in the
// rasterizer, the fonts and the device contexts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/display_list.h"
#include "gdi/visible_texts.h"

namespace modlab::gdi {

using Color = std::uint32_t;  // a COLORREF, 0x00BBGGRR

// Sets [first, last) to `color`. Written in blocks of a fixed size so that the compiler turns them into
// vector stores at every optimisation level; clearing a whole picture is the commonest fill.
inline void fillPixels(Color* first, Color* last, Color color) {
    constexpr std::ptrdiff_t block = 16;
    while (last - first >= block) {
        for (std::ptrdiff_t i = 0; i < block; ++i) {
            first[i] = color;
        }
        first += block;
    }
    while (first != last) {
        *first++ = color;
    }
}

class Surface {
  public:
    // Sides are clamped to [0, maxSide]; a 0 x 0 surface is valid and holds no pixels.
    static constexpr int maxSide = 16384;

    explicit Surface(int width = 0, int height = 0, Color fill = 0xFFFFFF) { resize(width, height, fill); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Changes the size; every pixel becomes `fill`, and no text shows. The buffer holds exactly the
    // pixels of the new size: a window made small after being large gives the large buffer back.
    void resize(int width, int height, Color fill = 0xFFFFFF) {
        width_ = std::clamp(width, 0, maxSide);
        height_ = std::clamp(height, 0, maxSide);
        const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        if (pixels_.capacity() > count) {
            pixels_ = std::vector<Color>();
        }
        pixels_.assign(count, fill);
        texts_.clear();
        drawing_.cleared(width_, height_, fill);
    }
    void fill(Color color) {
        fillPixels(pixels_.data(), pixels_.data() + pixels_.size(), color);
        texts_.clear();
        drawing_.cleared(width_, height_, color);
    }

    // Precondition: contains(x, y).
    Color pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    Color& pixel(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

    const std::vector<Color>& pixels() const { return pixels_; }
    std::vector<Color>& pixels() { return pixels_; }

    // What the pixels show as text; whatever writes pixels keeps it up to date.
    const VisibleTexts& texts() const { return texts_; }
    VisibleTexts& texts() { return texts_; }

    // What the pixels show as primitives, once recording is started; whatever writes pixels records
    // there what it drew.
    const DisplayList& drawing() const { return drawing_; }
    DisplayList& drawing() { return drawing_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
    VisibleTexts texts_;
    DisplayList drawing_;
};

// Copies all of `from` onto `to` with its top-left corner at (x, y), its texts and drawing with it; what
// falls outside `to` is dropped. Bounds are worked out in 64 bits so that far-away positions cannot overflow.
inline void copyOnto(const Surface& from, Surface& to, int x, int y) {
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + from.width(), to.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + from.height(), to.height());
    if (left >= right || top >= bottom) {
        return;
    }
    for (std::int64_t row = top; row < bottom; ++row) {
        const auto source = from.pixels().begin() + (row - y) * from.width() + (left - x);
        std::copy_n(source, right - left, to.pixels().begin() + row * to.width() + left);
    }
    to.texts().copied(
        from.texts(), x, y,
        {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)});
    to.drawing().copied(
        from.drawing(), x, y,
        {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)});
}

}  // namespace modlab::gdi
