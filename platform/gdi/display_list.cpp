// The rules of the display list: fills and text cells drop what they cover, a figure drawn again replaces
// or (not-xor) cancels its earlier copy. Items are found by the bucket of their visible top-left corner,
// so that a small fill looks at the few items near it however long the list is.
#include "gdi/display_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace modlab::gdi {

namespace {

constexpr int bucketSide = 64;

bool isEmpty(const TextBox& box) {
    return box.left >= box.right || box.top >= box.bottom;
}

TextBox intersection(const TextBox& a, const TextBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool inside(const TextBox& inner, const TextBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

int clampedInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// A box from two corners in any order, grown by `margin` on every side, saturating at the int range.
TextBox boxAround(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t margin) {
    return {clampedInt(std::min(x0, x1) - margin), clampedInt(std::min(y0, y1) - margin),
            clampedInt(std::max(x0, x1) + margin + 1), clampedInt(std::max(y0, y1) + margin + 1)};
}

TextBox visiblePart(const DrawnItem& item) {
    return intersection(item.bounds, item.clip);
}

std::int64_t moved(int value, int by) {
    return std::int64_t{value} + by;
}

}  // namespace

std::vector<std::vector<std::size_t>> drawingGroups(const std::vector<DrawnItem>& items) {
    // A group stops looking for more lines once it has passed this many items it cannot pass over, so
    // that a long list costs a bounded amount of work per group.
    constexpr std::size_t mostPassed = 256;
    std::vector<bool> grouped(items.size(), false);
    std::vector<std::vector<std::size_t>> groups;
    std::vector<TextBox> passed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (grouped[i]) {
            continue;
        }
        groups.push_back({i});
        const DrawnItem& first = items[i];
        if (first.kind != DrawnItem::Kind::Line) {
            continue;
        }
        passed.clear();
        for (std::size_t k = i + 1; k < items.size() && passed.size() < mostPassed; ++k) {
            if (grouped[k]) {
                continue;
            }
            const DrawnItem& item = items[k];
            const TextBox shown = visiblePart(item);
            const bool samePen = item.kind == DrawnItem::Kind::Line && item.penWidth == first.penWidth &&
                                 item.color == first.color && item.clip == first.clip;
            if (samePen && std::none_of(passed.begin(), passed.end(), [&](const TextBox& box) {
                    return !isEmpty(intersection(box, shown));
                })) {
                grouped[k] = true;
                groups.back().push_back(k);
            } else {
                passed.push_back(shown);
            }
        }
    }
    return groups;
}

void DisplayList::startRecording(int width, int height, std::uint32_t color) {
    recording_ = true;
    cleared(width, height, color);
}

void DisplayList::cleared(int width, int height, std::uint32_t color) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (!recording_) {
        return;
    }
    reset();
    filled({0, 0, width_, height_}, color);
}

void DisplayList::reset() {
    items_.clear();
    live_.clear();
    liveCount_ = 0;
    byKey_.clear();
    texts_.clear();
    columns_ = (width_ + bucketSide - 1) / bucketSide;
    rows_ = (height_ + bucketSide - 1) / bucketSide;
    buckets_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
}

void DisplayList::filled(TextBox area, std::uint32_t color) {
    if (!recording_) {
        return;
    }
    area = intersection(area, {0, 0, width_, height_});
    if (isEmpty(area)) {
        return;
    }
    dropCoveredBy(area);
    DrawnItem item;
    item.kind = DrawnItem::Kind::Fill;
    item.x0 = area.left;
    item.y0 = area.top;
    item.x1 = area.right;
    item.y1 = area.bottom;
    item.color = color;
    item.bounds = area;
    item.clip = {0, 0, width_, height_};
    add(std::move(item));
}

void DisplayList::line(int fromX, int fromY, int toX, int toY, int penWidth, std::uint32_t color, bool notXor,
                       std::uint32_t shownColor) {
    if (!recording_) {
        return;
    }
    DrawnItem item;
    item.kind = DrawnItem::Kind::Line;
    item.x0 = fromX;
    item.y0 = fromY;
    item.x1 = toX;
    item.y1 = toY;
    item.penWidth = std::max(penWidth, 0);
    item.penColor = color;
    item.color = shownColor;
    item.notXor = notXor;
    item.bounds = boxAround(fromX, fromY, toX, toY, item.penWidth / 2 + 1);
    item.clip = {0, 0, width_, height_};
    add(std::move(item));
}

void DisplayList::ellipse(TextBox box, int penWidth, std::uint32_t penColor,
                          std::optional<std::uint32_t> brush, bool notXor, std::uint32_t shownColor) {
    if (!recording_ || box.left == box.right || box.top == box.bottom) {
        return;
    }
    DrawnItem item;
    item.kind = DrawnItem::Kind::Ellipse;
    item.x0 = std::min(box.left, box.right);
    item.y0 = std::min(box.top, box.bottom);
    item.x1 = std::max(box.left, box.right);
    item.y1 = std::max(box.top, box.bottom);
    item.penWidth = std::max(penWidth, 0);
    item.penColor = penColor;
    item.color = shownColor;
    item.brush = brush;
    item.notXor = notXor;
    item.bounds = boxAround(item.x0, item.y0, std::int64_t{item.x1} - 1, std::int64_t{item.y1} - 1,
                            item.penWidth / 2 + 1);
    item.clip = {0, 0, width_, height_};
    add(std::move(item));
}

void DisplayList::text(std::string_view text, int left, int top, int advance, int height, int baseline,
                       std::uint32_t color, std::uint32_t background, std::shared_ptr<const TextFace> face,
                       std::vector<TextFaceSpan> faceSpans) {
    if (!recording_) {
        return;
    }
    const TextBox cells{left, top, clampedInt(std::int64_t{left} + advance),
                        clampedInt(std::int64_t{top} + height)};
    const TextBox shown = intersection(cells, {0, 0, width_, height_});
    if (isEmpty(shown)) {
        return;
    }
    dropTextsCentredIn(shown);
    filled(shown, background);
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        return;
    }
    DrawnItem item;
    item.kind = DrawnItem::Kind::Text;
    item.x0 = left;
    item.y0 = baseline;
    item.x1 = cells.right;
    item.y1 = cells.bottom;
    item.color = color;
    item.text = std::string(text);
    item.face = std::move(face);
    item.faceSpans = std::move(faceSpans);
    item.bounds = cells;
    item.clip = {0, 0, width_, height_};
    add(std::move(item));
}

void DisplayList::copied(const DisplayList& from, int x, int y, TextBox area) {
    if (!recording_) {
        return;
    }
    area = intersection(area, {0, 0, width_, height_});
    if (isEmpty(area)) {
        return;
    }
    dropCoveredBy(area);
    for (const DrawnItem& original : from.items()) {
        DrawnItem item = original;
        for (int* coordinate : {&item.x0, &item.x1}) {
            *coordinate = clampedInt(moved(*coordinate, x));
        }
        for (int* coordinate : {&item.y0, &item.y1}) {
            *coordinate = clampedInt(moved(*coordinate, y));
        }
        const auto movedBox = [&](const TextBox& box) {
            return TextBox{clampedInt(moved(box.left, x)), clampedInt(moved(box.top, y)),
                           clampedInt(moved(box.right, x)), clampedInt(moved(box.bottom, y))};
        };
        item.bounds = movedBox(item.bounds);
        item.clip = intersection(movedBox(item.clip), area);
        add(std::move(item));
    }
}

std::vector<DrawnItem> DisplayList::items() const {
    std::vector<DrawnItem> kept;
    kept.reserve(liveCount_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (live_[i]) {
            kept.push_back(items_[i]);
        }
    }
    return kept;
}

void DisplayList::add(DrawnItem item) {
    item.clip = intersection(item.clip, {0, 0, width_, height_});
    const TextBox shown = visiblePart(item);
    if (isEmpty(shown)) {
        return;
    }
    const bool figure = item.kind == DrawnItem::Kind::Line || item.kind == DrawnItem::Kind::Ellipse;
    std::string key;
    if (figure) {
        key = keyOf(item);
        if (const auto earlier = byKey_.find(key); earlier != byKey_.end()) {
            const std::size_t index = earlier->second;
            drop(index);
            if (item.notXor) {
                compact();
                return;
            }
        }
    }
    const std::size_t index = items_.size();
    const int column = std::min(shown.left / bucketSide, columns_ - 1);
    const int row = std::min(shown.top / bucketSide, rows_ - 1);
    buckets_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
             static_cast<std::size_t>(column)]
        .push_back(index);
    if (figure) {
        byKey_[key] = index;
    } else if (item.kind == DrawnItem::Kind::Text) {
        texts_.push_back(index);
    }
    items_.push_back(std::move(item));
    live_.push_back(true);
    ++liveCount_;
    compact();
}

void DisplayList::dropCoveredBy(const TextBox& area) {
    if (inside({0, 0, width_, height_}, area)) {
        reset();
        return;
    }
    const int firstColumn = area.left / bucketSide, lastColumn = (area.right - 1) / bucketSide;
    const int firstRow = area.top / bucketSide, lastRow = (area.bottom - 1) / bucketSide;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            std::vector<std::size_t>& bucket =
                buckets_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                         static_cast<std::size_t>(column)];
            std::erase_if(bucket, [&](std::size_t index) {
                if (!live_[index]) {
                    return true;
                }
                if (!inside(visiblePart(items_[index]), area)) {
                    return false;
                }
                drop(index);
                return true;
            });
        }
    }
}

// The centre test in doubled coordinates, which keep a half pixel exact.
void DisplayList::dropTextsCentredIn(const TextBox& cells) {
    for (const std::size_t index : texts_) {
        if (!live_[index]) {
            continue;
        }
        const TextBox shown = visiblePart(items_[index]);
        const std::int64_t x = std::int64_t{shown.left} + shown.right;
        const std::int64_t y = std::int64_t{shown.top} + shown.bottom;
        if (2 * std::int64_t{cells.left} <= x && x < 2 * std::int64_t{cells.right} &&
            2 * std::int64_t{cells.top} <= y && y < 2 * std::int64_t{cells.bottom}) {
            drop(index);
        }
    }
}

void DisplayList::drop(std::size_t index) {
    if (!live_[index]) {
        return;
    }
    live_[index] = false;
    --liveCount_;
    const DrawnItem& item = items_[index];
    if (item.kind == DrawnItem::Kind::Line || item.kind == DrawnItem::Kind::Ellipse) {
        byKey_.erase(keyOf(item));
    }
}

// Dropped items are passed over until they are as many as the live ones, then the list is built again
// from the live ones, so that a long run of repainting keeps it bounded by what shows.
void DisplayList::compact() {
    if (items_.size() - liveCount_ <= std::max<std::size_t>(liveCount_, 1024)) {
        return;
    }
    std::vector<DrawnItem> kept = items();
    reset();
    for (DrawnItem& item : kept) {
        add(std::move(item));
    }
}

// A figure's identity: its kind, place and pen, the clip it shows in.
std::string DisplayList::keyOf(const DrawnItem& item) {
    const int values[] = {static_cast<int>(item.kind),
                          item.x0,
                          item.y0,
                          item.x1,
                          item.y1,
                          item.penWidth,
                          static_cast<int>(item.penColor),
                          item.notXor ? 1 : 0,
                          item.brush ? static_cast<int>(*item.brush) : -1,
                          item.clip.left,
                          item.clip.top,
                          item.clip.right,
                          item.clip.bottom};
    std::string key(sizeof values, '\0');
    std::memcpy(key.data(), values, sizeof values);
    return key;
}

}  // namespace modlab::gdi
