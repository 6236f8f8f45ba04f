// The wide-pen ellipse stroke: the ellipse region's border walked as a closed path of unit steps, each
// step drawn as a wide line (its band and the pen's dot at both ends), as the system's GDI draws it.
// The brush fills what the stroke leaves of the region.
#include "gdi/ellipse_stroke.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "gdi/ellipse_region.h"
#include "gdi/span_painting.h"
#include "gdi/wide_line.h"

namespace modlab::gdi::raster {

namespace {

// A small figure of pixels placed at a point: rows of inclusive column offsets, one row per dy from
// the first to the last (a row may be empty, left > right).
class PenShape {
  public:
    explicit PenShape(std::vector<StampRow> rows) : rows_(std::move(rows)) {}

    std::int64_t firstRow() const { return rows_.front().dy; }
    std::int64_t lastRow() const { return rows_.back().dy; }
    // The row at offset dy; empty outside the shape.
    StampRow row(std::int64_t dy) const {
        if (dy < firstRow() || dy > lastRow()) {
            return {dy, 1, 0};
        }
        return rows_[static_cast<std::size_t>(dy - firstRow())];
    }

  private:
    std::vector<StampRow> rows_;
};

// The band of the wide line from (0, 0) to (dx, dy) (see bandOffsets), without its end dots.
PenShape unitBand(std::int64_t dx, std::int64_t dy, int width) {
    const auto [side, other] = bandOffsets(dx, dy, width);
    const std::array<Point, 4> corners{Point{side.x, side.y}, Point{dx + side.x, dy + side.y},
                                       Point{dx + other.x, dy + other.y}, Point{other.x, other.y}};
    std::int64_t top = corners[0].y;
    std::int64_t bottom = corners[0].y;
    for (const Point& corner : corners) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    std::array<EdgeWalk, 4> edges{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        edges[i] = EdgeWalk(corners[i], corners[(i + 1) % corners.size()], top);
    }
    std::vector<StampRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(bottom, top + 1) - top));
    for (std::int64_t y = top; y < std::max(bottom, top + 1); ++y) {
        const auto [first, end] = rowCrossings(edges, y);
        const bool covered = first < end;
        rows.push_back({y, covered ? first : 1, covered ? end - 1 : 0});
    }
    return PenShape(std::move(rows));
}

// The covered columns of one row within a window of columns: disjoint ranges [first, end), sorted and
// at least one column apart. What lies outside the window is dropped as it is added.
class RowCoverage {
  public:
    using Range = std::pair<std::int64_t, std::int64_t>;

    void reset(std::int64_t left, std::int64_t right) {
        left_ = left;
        right_ = right;
        ranges_.clear();
    }
    std::int64_t left() const { return left_; }
    std::int64_t right() const { return right_; }
    const std::vector<Range>& ranges() const { return ranges_; }
    bool full() const {
        return left_ >= right_ || (ranges_.size() == 1 && ranges_[0] == Range{left_, right_});
    }

    // Adds [first, end); whether that covered a column that was not covered before.
    bool add(std::int64_t first, std::int64_t end) {
        first = std::max(first, left_);
        end = std::min(end, right_);
        if (first >= end) {
            return false;
        }
        // The first range that reaches `first`: every range from there that starts by `end` merges.
        auto merged = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                                       [](const Range& range, std::int64_t x) { return range.second < x; });
        if (merged != ranges_.end() && merged->first <= first && merged->second >= end) {
            return false;
        }
        auto past = merged;
        for (; past != ranges_.end() && past->first <= end; ++past) {
            first = std::min(first, past->first);
            end = std::max(end, past->second);
        }
        if (merged == past) {
            ranges_.insert(merged, {first, end});
        } else {
            *merged = {first, end};
            ranges_.erase(merged + 1, past);
        }
        return true;
    }

    // How many columns of [first, end) within the window are not covered.
    std::int64_t uncovered(std::int64_t first, std::int64_t end) const {
        first = std::max(first, left_);
        end = std::min(end, right_);
        if (first >= end) {
            return 0;
        }
        std::int64_t count = end - first;
        auto range = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                                      [](const Range& r, std::int64_t x) { return r.second <= x; });
        for (; range != ranges_.end() && range->first < end; ++range) {
            count -= std::min(end, range->second) - std::max(first, range->first);
        }
        return count;
    }

  private:
    std::int64_t left_ = 0, right_ = 0;
    std::vector<Range> ranges_;
};

// The outline of an ellipse drawn with a wide pen: the region's border walked as a closed path of
// unit steps between neighbouring pixels, each step drawn as a wide line (its band and the pen's dot
// at both ends), as the system's GDI draws it. Along a row the path runs over each border run; from
// one row to the next it takes the single step joining them on the left and on the right.
//
// A row of the stroke is the union of the pieces of every border row within the pen's reach, which
// with a wide pen are thousands, nearly all inside the union of a few. So the border rows sit in a
// tree that bounds, per node and per side of the ellipse, the columns its pieces can cover. A row starts
// from its own border row and those that shaped the previous row's ends, then opens, most promising
// first, only the nodes whose bound is not yet covered: the cost of a row follows the few border rows
// that shape it, not the pen's width. The result is exact, as a node is skipped only when its bound is.
class EllipseStroke {
  public:
    // Prepares the border rows whose stroke may reach the rows [firstVisible, endVisible).
    EllipseStroke(EllipseRegion& region, int width, std::int64_t firstVisible, std::int64_t endVisible)
        : shapes_{PenShape(roundStamp(width)), unitBand(1, 0, width), unitBand(-1, 1, width),
                  unitBand(0, 1, width), unitBand(1, 1, width)} {
        for (const PenShape& shape : shapes_) {
            reachAbove_ = std::max(reachAbove_, -shape.firstRow());
            reachBelow_ = std::max(reachBelow_, shape.lastRow());
        }
        top_ = region.top() - reachAbove_;
        bottom_ = region.bottom() + reachBelow_;
        // A border row looks one row further each way for its neighbours.
        region.keepRows(firstVisible - reachBelow_ - 1, endVisible + reachAbove_ + 1);
        firstSource_ = std::max(region.top(), firstVisible - reachBelow_);
        const std::int64_t endSource =
            std::max(firstSource_, std::min(region.bottom(), endVisible + reachAbove_));
        rows_.resize(static_cast<std::size_t>(endSource - firstSource_));
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            rows_[i] = borderRow(region, firstSource_ + static_cast<std::int64_t>(i));
        }
        // Only a pen that reaches more rows than a row adds directly needs the tree.
        if (reachAbove_ + reachBelow_ >= fewRows) {
            makeEnvelopes();
            makeTree();
        }
    }

    // The rows the stroke may cover.
    std::int64_t top() const { return top_; }
    std::int64_t bottom() const { return bottom_; }

    // Adds the columns of row y that the stroke covers to `covered` (reset to the visible columns).
    // Rows are asked for from top to bottom.
    void row(std::int64_t y, RowCoverage& covered) {
        const std::int64_t first = std::max<std::int64_t>(y - reachBelow_ - firstSource_, 0);
        const std::int64_t last = std::min(y + reachAbove_ - firstSource_, sourceCount() - 1);
        changes_.clear();
        if (first <= last) {
            openRows(y, first, last, covered);
        }
        // The next row starts from the border rows whose pieces reach the ends of this row's ranges
        // (ends at the window's edges need none).
        seeds_.clear();
        for (const Change& change : changes_) {
            const auto& ranges = covered.ranges();
            const auto range = std::prev(
                std::upper_bound(ranges.begin(), ranges.end(), change.first,
                                 [](std::int64_t x, const RowCoverage::Range& r) { return x < r.first; }));
            const bool reachesEnd = (change.first == range->first && change.first > covered.left()) ||
                                    (change.end == range->second && change.end < covered.right());
            if (reachesEnd && std::find(seeds_.begin(), seeds_.end(), change.source) == seeds_.end() &&
                seeds_.size() < maxSeeds) {
                seeds_.push_back(change.source);
            }
        }
    }

  private:
    enum Shape : std::uint8_t { dot, alongRow, stepDownLeft, stepDown, stepDownRight };
    // A pen shape placed at column x and stretched over `run` more columns.
    struct Piece {
        std::int64_t x, run;
        Shape shape;
    };
    // The pieces of a border row: those of its left side first, then those of its right side.
    struct BorderRow {
        std::array<Piece, 6> pieces;
        std::uint8_t count = 0, leftCount = 0;
    };
    // Per node and side, the least x and the greatest x + run of its pieces (least > greatest: none).
    struct NodeBounds {
        std::array<std::int64_t, 2> least, greatest;
    };
    // A tree node to open: its index and the border rows under it, indices [begin, end).
    struct Node {
        std::size_t index;
        std::int64_t begin, end;
    };
    // A range of columns a piece newly covered, and the border row it came from.
    struct Change {
        std::int64_t source, first, end;
    };
    static constexpr std::int64_t none = std::int64_t{1} << 60;
    static constexpr std::size_t maxSeeds = 16;
    static constexpr std::int64_t fewRows = 16;

    std::int64_t sourceCount() const { return static_cast<std::int64_t>(rows_.size()); }

    static BorderRow borderRow(const EllipseRegion& region, std::int64_t y) {
        BorderRow row;
        const auto span = region.span(y);
        if (!span) {
            return row;
        }
        const auto addRun = [&](std::int64_t first, std::int64_t last) {
            row.pieces[row.count++] = {first, last - first, dot};
            if (last > first) {
                row.pieces[row.count++] = {first, last - first - 1, alongRow};
            }
        };
        const auto addStep = [&](std::int64_t x, std::int64_t next) {
            row.pieces[row.count++] = {x, 0, static_cast<Shape>(stepDown + (next - x))};
        };
        const Span interior = interiorOf(region, y, *span);
        const auto next = region.span(y + 1);
        addRun(span->first, interior.first > interior.last ? span->last : interior.first - 1);
        if (next) {
            // Outwards the step leaves the row's first pixel, inwards it reaches the next's.
            const bool outwards = next->first <= span->first;
            addStep(outwards ? span->first : next->first - 1,
                    outwards ? std::max(next->first, span->first - 1) : next->first);
        }
        row.leftCount = row.count;
        if (interior.first <= interior.last) {
            addRun(interior.last + 1, span->last);
        }
        if (next) {
            const bool outwards = next->last >= span->last;
            addStep(outwards ? span->last : next->last + 1,
                    outwards ? std::min(next->last, span->last + 1) : next->last);
        }
        return row;
    }

    // For the rows d and more below a border row, and d and more above it, the least left and greatest
    // right offset of any shape: every row of a node lies at least as far as its nearest one, so these
    // bound them all.
    void makeEnvelopes() {
        const auto side = [&](std::int64_t reach, std::int64_t direction, std::vector<std::int64_t>& least,
                              std::vector<std::int64_t>& greatest) {
            least.assign(static_cast<std::size_t>(reach) + 2, none);
            greatest.assign(static_cast<std::size_t>(reach) + 2, -none);
            for (std::int64_t d = reach; d >= 0; --d) {
                const auto i = static_cast<std::size_t>(d);
                least[i] = least[i + 1];
                greatest[i] = greatest[i + 1];
                for (const PenShape& shape : shapes_) {
                    const StampRow row = shape.row(direction * d);
                    if (row.left <= row.right) {
                        least[i] = std::min(least[i], row.left);
                        greatest[i] = std::max(greatest[i], row.right);
                    }
                }
            }
        };
        side(reachBelow_, 1, leastBelow_, greatestBelow_);
        side(reachAbove_, -1, leastAbove_, greatestAbove_);
    }

    void makeTree() {
        leaves_ = std::bit_ceil(std::max<std::size_t>(rows_.size(), 1));
        tree_.assign(2 * leaves_, NodeBounds{{none, none}, {-none, -none}});
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const BorderRow& row = rows_[i];
            NodeBounds& leaf = tree_[leaves_ + i];
            for (std::uint8_t p = 0; p < row.count; ++p) {
                const std::size_t side = p < row.leftCount ? 0 : 1;
                leaf.least[side] = std::min(leaf.least[side], row.pieces[p].x);
                leaf.greatest[side] = std::max(leaf.greatest[side], row.pieces[p].x + row.pieces[p].run);
            }
        }
        for (std::size_t node = leaves_ - 1; node >= 1; --node) {
            for (std::size_t side = 0; side < 2; ++side) {
                tree_[node].least[side] =
                    std::min(tree_[2 * node].least[side], tree_[2 * node + 1].least[side]);
                tree_[node].greatest[side] =
                    std::max(tree_[2 * node].greatest[side], tree_[2 * node + 1].greatest[side]);
            }
        }
    }

    // Adds the pieces of border row `index` (those of the chosen sides) to row y.
    void addRow(std::int64_t y, std::int64_t index, std::array<bool, 2> sides, RowCoverage& covered) {
        const BorderRow& row = rows_[static_cast<std::size_t>(index)];
        const std::int64_t source = firstSource_ + index;
        for (std::uint8_t p = 0; p < row.count; ++p) {
            if (!sides[p < row.leftCount ? 0 : 1]) {
                continue;
            }
            const Piece& piece = row.pieces[p];
            const StampRow offsets = shapes_[piece.shape].row(y - source);
            if (offsets.left > offsets.right) {
                continue;
            }
            const std::int64_t first = piece.x + offsets.left;
            const std::int64_t end = piece.x + piece.run + offsets.right + 1;
            // Only a stroke with a tree starts rows from seeds, so only it records what shaped a row.
            if (covered.add(first, end) && !tree_.empty()) {
                changes_.push_back({source, std::max(first, covered.left()), std::min(end, covered.right())});
            }
        }
    }

    // How many columns the pieces of a node's border rows [begin, end) (indices within reach of row y)
    // may cover beyond what is covered, per side: 0 when the node can add nothing there.
    std::array<std::int64_t, 2> uncoveredBy(std::int64_t y, std::size_t node, std::int64_t begin,
                                            std::int64_t end, const RowCoverage& covered) const {
        // The pen's envelope over the offsets dy = y - source of the node's rows.
        const std::int64_t nearestBelow = y - (firstSource_ + end - 1);
        const std::int64_t nearestAbove = firstSource_ + begin - y;
        std::int64_t least = std::min(leastBelow_[0], leastAbove_[0]);
        std::int64_t greatest = std::max(greatestBelow_[0], greatestAbove_[0]);
        if (nearestBelow > 0) {
            least = leastBelow_[static_cast<std::size_t>(nearestBelow)];
            greatest = greatestBelow_[static_cast<std::size_t>(nearestBelow)];
        } else if (nearestAbove > 0) {
            least = leastAbove_[static_cast<std::size_t>(nearestAbove)];
            greatest = greatestAbove_[static_cast<std::size_t>(nearestAbove)];
        }
        const NodeBounds& bounds = tree_[node];
        std::array<std::int64_t, 2> uncovered{};
        for (std::size_t side = 0; side < 2; ++side) {
            if (bounds.least[side] <= bounds.greatest[side]) {
                uncovered[side] =
                    covered.uncovered(bounds.least[side] + least, bounds.greatest[side] + greatest + 1);
            }
        }
        return uncovered;
    }

    // Adds the pieces of the border rows [first, last] (indices) to row y: the row's own border row and
    // the seeds first, then, depth first, every tree node whose bound is not yet covered, the child that
    // may cover more first. That leads straight to the border rows that shape the row's ends, after
    // which most other nodes are found covered.
    void openRows(std::int64_t y, std::int64_t first, std::int64_t last, RowCoverage& covered) {
        // A pen of a few pixels reaches a few border rows: adding them all costs less than the tree.
        if (last - first < fewRows) {
            for (std::int64_t index = first; index <= last; ++index) {
                addRow(y, index, {true, true}, covered);
            }
            return;
        }
        const std::int64_t own = std::clamp(y - firstSource_, first, last);
        addRow(y, own, {true, true}, covered);
        for (const std::int64_t source : seeds_) {
            const std::int64_t index = source - firstSource_;
            if (index >= first && index <= last && index != own) {
                addRow(y, index, {true, true}, covered);
            }
        }
        stack_.clear();
        stack_.push_back({1, 0, static_cast<std::int64_t>(leaves_)});
        while (!stack_.empty() && !covered.full()) {
            const Node node = stack_.back();
            stack_.pop_back();
            const std::int64_t begin = std::max(node.begin, first);
            const std::int64_t end = std::min(node.end, last + 1);
            if (begin >= end) {
                continue;
            }
            const auto uncovered = uncoveredBy(y, node.index, begin, end, covered);
            if (uncovered[0] == 0 && uncovered[1] == 0) {
                continue;
            }
            if (node.index >= leaves_) {
                addRow(y, node.begin, {uncovered[0] > 0, uncovered[1] > 0}, covered);
                continue;
            }
            const std::int64_t middle = node.begin + (node.end - node.begin) / 2;
            Node opened{2 * node.index, node.begin, middle};
            Node other{2 * node.index + 1, middle, node.end};
            const auto promise = [&](const Node& child) -> std::int64_t {
                const std::int64_t childBegin = std::max(child.begin, first);
                const std::int64_t childEnd = std::min(child.end, last + 1);
                if (childBegin >= childEnd) {
                    return -1;
                }
                const auto amounts = uncoveredBy(y, child.index, childBegin, childEnd, covered);
                return amounts[0] + amounts[1];
            };
            if (promise(other) > promise(opened)) {
                std::swap(opened, other);
            }
            stack_.push_back(other);
            stack_.push_back(opened);
        }
    }

    std::array<PenShape, 5> shapes_;
    std::int64_t reachAbove_ = 0, reachBelow_ = 0;
    std::int64_t top_ = 0, bottom_ = 0;
    std::int64_t firstSource_ = 0;
    std::vector<BorderRow> rows_;
    std::vector<std::int64_t> leastBelow_, greatestBelow_, leastAbove_, greatestAbove_;
    std::size_t leaves_ = 1;
    std::vector<NodeBounds> tree_;
    std::vector<std::int64_t> seeds_;
    std::vector<Change> changes_;
    std::vector<Node> stack_;
};

}  // namespace

void drawWidePenEllipse(Surface& surface, EllipseRegion& region, int penWidth, Color penColor,
                        std::optional<Color> fillColor, RasterOp op) {
    // A wide pen: the brush fills what the stroke leaves of the region.
    EllipseStroke stroke(region, penWidth, 0, surface.height());
    RowCoverage covered;
    const std::int64_t endRow = std::min<std::int64_t>(stroke.bottom(), surface.height());
    for (std::int64_t y = std::max<std::int64_t>(stroke.top(), 0); y < endRow; ++y) {
        covered.reset(0, surface.width());
        stroke.row(y, covered);
        for (const auto& [first, end] : covered.ranges()) {
            paintVisibleSpan(surface, y, first, end, penColor, op);
        }
        const auto span = region.span(y);
        if (!fillColor || !span) {
            continue;
        }
        std::int64_t next = span->first;
        for (const auto& [first, end] : covered.ranges()) {
            paintVisibleSpan(surface, y, next, std::min(first, span->last + 1), *fillColor, op);
            next = std::max(next, end);
        }
        paintVisibleSpan(surface, y, next, span->last + 1, *fillColor, op);
    }
}

}  // namespace modlab::gdi::raster
