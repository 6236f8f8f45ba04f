// The rules of the visible-text list: opaque text and fills replace the texts beneath them; the list is
// kept in reading order, groups read whole.
#include "gdi/visible_texts.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>

namespace modlab::gdi {

namespace {

using TextIterator = std::vector<VisibleText>::iterator;

bool isEmpty(const TextBox& box) {
    return box.left >= box.right || box.top >= box.bottom;
}

// Whether `box` covers the centre of `text`; in doubled coordinates, which keep a half pixel exact.
bool coversCentre(const TextBox& box, const TextBox& text) {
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
    std::vector<std::pair<int, int>> spans;
    for (TextIterator text = first; text != last; ++text) {
        spans.emplace_back(startOf(*text, rows), endOf(*text, rows));
    }
    std::sort(spans.begin(), spans.end());
    int widest = -1;
    int reached = spans.front().second;
    for (const auto& [start, end] : spans) {
        if (start - reached >= least) {
            widest = std::max(widest, start - reached);
        }
        reached = std::max(reached, end);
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
        std::stable_sort(first, last, readsBefore);
        return;
    }
    const bool rows = rowGap >= columnGap;
    const int least = rows ? 0 : std::max(lineHeight, 1);
    std::stable_sort(first, last, [rows](const VisibleText& a, const VisibleText& b) {
        return startOf(a, rows) < startOf(b, rows);
    });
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
    std::erase_if(texts_, [&](const VisibleText& old) {
        if (!coversCentre(added.box, old.box)) {
            return false;
        }
        const bool same = old == added;
        alreadyThere = alreadyThere || same;
        return !same;
    });
    if (alreadyThere || added.text.find_first_not_of(' ') == std::string::npos) {
        putInReadingOrder();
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
// group's place follows its texts, which come and go, so with groups the whole list is ordered again.
void VisibleTexts::putInReadingOrder() {
    if (!hasGroups()) {
        return;
    }
    struct Item {
        TextGroup group;
        TextBox place;  // its texts' top left corner
        std::vector<VisibleText> texts;
    };
    std::vector<Item> items;
    std::map<std::pair<std::string, bool>, std::size_t> groupItems;
    for (VisibleText& text : texts_) {
        const bool grouped = !text.group.name.empty();
        const auto found =
            grouped ? groupItems.find({text.group.name, text.group.readLast}) : groupItems.end();
        if (found == groupItems.end()) {
            if (grouped) {
                groupItems[{text.group.name, text.group.readLast}] = items.size();
            }
            items.push_back({text.group, text.box, {}});
            items.back().texts.push_back(std::move(text));
            continue;
        }
        Item& item = items[found->second];
        item.place.left = std::min(item.place.left, text.box.left);
        item.place.top = std::min(item.place.top, text.box.top);
        item.texts.push_back(std::move(text));
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group.readLast != b.group.readLast) {
            return b.group.readLast;
        }
        return boxReadsBefore(a.place, b.place);
    });
    texts_.clear();
    for (Item& item : items) {
        readByCuts(item.texts.begin(), item.texts.end());
        std::move(item.texts.begin(), item.texts.end(), std::back_inserter(texts_));
    }
}

}  // namespace modlab::gdi
