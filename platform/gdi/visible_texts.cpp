// The rules of the visible-text list: opaque text and fills replace the texts beneath them.
#include "gdi/visible_texts.h"

#include <algorithm>
#include <cstdint>

namespace modlab::gdi {

namespace {

bool isEmpty(const TextBox& box) {
    return box.left >= box.right || box.top >= box.bottom;
}

// Whether `box` covers the centre of `text`; in doubled coordinates, which keep a half pixel exact.
bool coversCentre(const TextBox& box, const TextBox& text) {
    // The sums are twice the centre. A text over columns 0 to 5 gives 5, so a box [0, 3) covers it
    // (0 <= 5 < 6) and its neighbour [3, 5) does not (6 > 5): of two adjoining boxes, just one
    // claims a centre.
    const std::int64_t x = std::int64_t{text.left} + text.right;
    const std::int64_t y = std::int64_t{text.top} + text.bottom;
    return 2 * std::int64_t{box.left} <= x && x < 2 * std::int64_t{box.right} &&
           2 * std::int64_t{box.top} <= y && y < 2 * std::int64_t{box.bottom};
}

bool inside(const TextBox& inner, const TextBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Moved coordinates are worked out in 64 bits, so that far-away positions cannot overflow.
int clampedTo(std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

bool readsBefore(const VisibleText& a, const VisibleText& b) {
    return a.box.top != b.box.top ? a.box.top < b.box.top : a.box.left < b.box.left;
}

}  // namespace

void VisibleTexts::drawn(std::string_view text, TextBox box, std::uint32_t color, int size) {
    if (isEmpty(box)) {
        return;
    }
    bool alreadyThere = false;
    // An identical entry stays where it is and only sets the flag, which stops a second copy from
    // being inserted below; other covered texts go.
    std::erase_if(texts_, [&](const VisibleText& old) {
        if (!coversCentre(box, old.box)) {
            return false;
        }
        const bool same = old.box == box && old.text == text && old.color == color && old.size == size;
        alreadyThere = alreadyThere || same;
        return !same;
    });
    // Tested after the erasure, so that a string of spaces still removes the texts it covers.
    if (alreadyThere || text.find_first_not_of(' ') == std::string_view::npos) {
        return;
    }
    VisibleText added{std::string(text), box, color, size};
    // Inserting at the upper bound keeps the list sorted, which the search itself relies on; a
    // text with the same top and left as another goes after it.
    texts_.insert(std::upper_bound(texts_.begin(), texts_.end(), added, readsBefore), std::move(added));
}

void VisibleTexts::filled(TextBox area) {
    std::erase_if(texts_, [&](const VisibleText& old) { return inside(old.box, area); });
}

void VisibleTexts::copied(const VisibleTexts& from, int x, int y, TextBox area) {
    // Besides having nothing to copy, an empty area could give std::clamp a low bound above its
    // high one, which is undefined.
    if (isEmpty(area)) {
        return;
    }
    filled(area);
    for (const VisibleText& text : from.texts_) {
        // A text wholly outside the area collapses to an empty box, which drawn() ignores: with
        // area columns 10 to 50, a moved text at [0, 5) becomes [10, 10).
        drawn(text.text,
              {clampedTo(std::int64_t{text.box.left} + x, area.left, area.right),
               clampedTo(std::int64_t{text.box.top} + y, area.top, area.bottom),
               clampedTo(std::int64_t{text.box.right} + x, area.left, area.right),
               clampedTo(std::int64_t{text.box.bottom} + y, area.top, area.bottom)},
              text.color, text.size);
    }
}

}  // namespace modlab::gdi
