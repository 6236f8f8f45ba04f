// The rules of the visible-text list: opaque text and fills replace the texts beneath them; the list is
// kept in reading order, groups read whole.
#include "gdi/visible_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace modlab::gdi {

namespace {

using TextIterator = std::vector<VisibleText>::iterator;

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

bool boxReadsBefore(const TextBox& a, const TextBox& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
}

bool readsBefore(const VisibleText& a, const VisibleText& b) {
    return boxReadsBefore(a.box, b.box);
}

// A sort key, compared field by field; the last field is the text's present position, so that texts of
// equal keys keep their order.
using OrderKey = std::array<int, 5>;

// The C library's sort, which the program has already, rather than one more copy of a sort template.
void sortKeys(std::vector<OrderKey>& keys) {
    std::qsort(keys.data(), keys.size(), sizeof(OrderKey), [](const void* a, const void* b) {
        const OrderKey& x = *static_cast<const OrderKey*>(a);
        const OrderKey& y = *static_cast<const OrderKey*>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    });
}

// Puts [first, last) in the order of keyOf(text), whose last field it fills in.
template <typename KeyOf>
void putInOrder(TextIterator first, TextIterator last, KeyOf keyOf) {
    std::vector<OrderKey> keys;
    for (TextIterator text = first; text != last; ++text) {
        keys.push_back(keyOf(*text));
        keys.back().back() = static_cast<int>(text - first);
    }
    sortKeys(keys);
    std::vector<VisibleText> ordered;
    ordered.reserve(keys.size());
    for (const OrderKey& key : keys) {
        ordered.push_back(std::move(first[key.back()]));
    }
    std::move(ordered.begin(), ordered.end(), first);
}

// The start and end of a text's box across rows (along y) or across columns (along x).
int startOf(const VisibleText& text, bool rows) {
    return rows ? text.box.top : text.box.left;
}
int endOf(const VisibleText& text, bool rows) {
    return rows ? text.box.bottom : text.box.right;
}

// The widest empty band across [first, last) along y (rows) or x (columns) at least `least` wide, or -1
// where there is none. Rows may touch; columns are apart by at least a line's height, so that the gaps
// between the words of a line are no columns.
int widestGap(TextIterator first, TextIterator last, bool rows, int least) {
    std::vector<OrderKey> spans;  // start, end
    for (TextIterator text = first; text != last; ++text) {
        spans.push_back({startOf(*text, rows), endOf(*text, rows)});
    }
    sortKeys(spans);
    int widest = -1;
    int reached = spans.front()[1];
    for (const OrderKey& span : spans) {
        if (span[0] - reached >= least) {
            widest = std::max(widest, span[0] - reached);
        }
        reached = std::max(reached, span[1]);
    }
    return widest;
}

// Reads a group's texts by cuts: the group is cut across its widest empty band, into rows or into
// columns (rows where both are as wide), at every such band of that direction, and each part is read
// the same way in turn; texts that nothing separates, top to bottom, then left to right.
void readByCuts(TextIterator first, TextIterator last) {
    if (last - first < 2) {
        return;
    }
    int lineHeight = first->size;
    for (TextIterator text = first; text != last; ++text) {
        lineHeight = std::min(lineHeight, text->size);
    }
    const int rowGap = widestGap(first, last, true, 0);
    const int columnGap = widestGap(first, last, false, std::max(lineHeight, 1));
    if (rowGap < 0 && columnGap < 0) {
        putInOrder(first, last, [](const VisibleText& text) {
            return OrderKey{text.box.top, text.box.left};
        });
        return;
    }
    const bool rows = rowGap >= columnGap;
    const int least = rows ? 0 : std::max(lineHeight, 1);
    putInOrder(first, last, [rows](const VisibleText& text) { return OrderKey{startOf(text, rows)}; });
    TextIterator part = first;
    int reached = endOf(*first, rows);
    for (TextIterator text = first + 1; text != last; ++text) {
        if (startOf(*text, rows) - reached >= least) {
            readByCuts(part, text);
            part = text;
        }
        reached = std::max(reached, endOf(*text, rows));
    }
    readByCuts(part, last);
}

}  // namespace

VisibleTexts::DrawingGroup::DrawingGroup(VisibleTexts& texts, TextGroup group)
    : texts_(texts), previous_(std::exchange(texts.drawingGroup_, std::move(group))) {}

VisibleTexts::DrawingGroup::~DrawingGroup() {
    texts_.drawingGroup_ = std::move(previous_);
}

void VisibleTexts::drawn(std::string_view text, TextBox box, std::uint32_t color, int size) {
    keep({std::string(text), box, color, size, drawingGroup_});
}

void VisibleTexts::keep(VisibleText added) {
    if (isEmpty(added.box)) {
        return;
    }
    bool alreadyThere = false;
    const auto erased = std::erase_if(texts_, [&](const VisibleText& old) {
        if (!coversCentre(added.box, old.box)) {
            return false;
        }
        const bool same = old == added;
        alreadyThere = alreadyThere || same;
        return !same;
    });
    if (alreadyThere || added.text.find_first_not_of(' ') == std::string::npos) {
        // A text drawn again where it stands (a readout at every step) leaves the list as it was, in
        // order: ordering it again would cost every step a sort.
        if (erased > 0) {
            putInReadingOrder();
        }
        return;
    }
    if (hasGroups() || !added.group.name.empty()) {
        texts_.push_back(std::move(added));
        putInReadingOrder();
    } else {
        texts_.insert(std::upper_bound(texts_.begin(), texts_.end(), added, readsBefore), std::move(added));
    }
}

void VisibleTexts::filled(TextBox area) {
    std::erase_if(texts_, [&](const VisibleText& old) { return inside(old.box, area); });
    putInReadingOrder();
}

void VisibleTexts::copied(const VisibleTexts& from, int x, int y, TextBox area) {
    if (isEmpty(area)) {
        return;
    }
    filled(area);
    for (const VisibleText& text : from.texts_) {
        keep({text.text,
              {clampedTo(std::int64_t{text.box.left} + x, area.left, area.right),
               clampedTo(std::int64_t{text.box.top} + y, area.top, area.bottom),
               clampedTo(std::int64_t{text.box.right} + x, area.left, area.right),
               clampedTo(std::int64_t{text.box.bottom} + y, area.top, area.bottom)},
              text.color,
              text.size,
              text.group});
    }
}

bool VisibleTexts::hasGroups() const {
    return std::any_of(texts_.begin(), texts_.end(),
                       [](const VisibleText& text) { return !text.group.name.empty(); });
}

// Texts of no group stay in order by themselves (keep inserts them in place, erasing keeps the order); a
// group's place follows its texts, which come and go, so with groups the whole list is ordered again:
// groups read last after the rest, then by place (a group's is its texts' top left corner), then each
// group whole.
void VisibleTexts::putInReadingOrder() {
    if (!hasGroups()) {
        return;
    }
    struct Group {
        TextGroup group;
        TextBox place;
    };
    std::vector<Group> groups;
    const auto groupOf = [&groups](const VisibleText& text) {
        return std::find_if(groups.begin(), groups.end(),
                            [&](const Group& g) { return g.group == text.group; });
    };
    for (const VisibleText& text : texts_) {
        if (text.group.name.empty()) {
            continue;
        }
        const auto found = groupOf(text);
        if (found == groups.end()) {
            groups.push_back({text.group, text.box});
        } else {
            found->place.left = std::min(found->place.left, text.box.left);
            found->place.top = std::min(found->place.top, text.box.top);
        }
    }
    std::vector<VisibleText> texts = std::move(texts_);
    putInOrder(texts.begin(), texts.end(), [&](const VisibleText& text) {
        if (text.group.name.empty()) {
            return OrderKey{0, text.box.top, text.box.left, 0};
        }
        const auto found = groupOf(text);
        return OrderKey{found->group.readLast ? 1 : 0, found->place.top, found->place.left,
                        static_cast<int>(found - groups.begin()) + 1};
    });
    for (auto first = texts.begin(); first != texts.end();) {
        auto last = first + 1;
        if (!first->group.name.empty()) {
            last = std::find_if(last, texts.end(),
                                [&](const VisibleText& text) { return text.group != first->group; });
        }
        readByCuts(first, last);
        first = last;
    }
    texts_ = std::move(texts);
}

}  // namespace modlab::gdi
