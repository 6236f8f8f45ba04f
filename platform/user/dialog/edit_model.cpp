// Line breaking, scrolling and caret movement of the read-only multi-line edit control.
#include "user/dialog/edit_model.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "gdi/text/utf8.h"

namespace modlab::dialog {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

EditModel::EditModel(MeasureFunction measure, int tabWidth)
    : measure_(std::move(measure)), tabWidth_(tabWidth) {
    wrap();
}

void EditModel::setText(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = 0;
    goalX_ = -1;
    firstVisibleLine_ = 0;
    wrap();
}

void EditModel::setLayout(int width, int pageLines) {
    width_ = width;
    pageLines_ = std::max(pageLines, 0);
    wrap();
    scrollTo(firstVisibleLine_);
}

int EditModel::maxFirstVisibleLine() const {
    return std::max(0, lineCount() - std::max(pageLines_, 1));
}

void EditModel::scrollTo(int firstLine) {
    firstVisibleLine_ = std::clamp(firstLine, 0, maxFirstVisibleLine());
}

void EditModel::scrollBy(int lines) {
    const std::int64_t target = std::int64_t{firstVisibleLine_} + lines;
    scrollTo(static_cast<int>(std::clamp<std::int64_t>(target, 0, maxFirstVisibleLine())));
}

std::string EditModel::selectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

std::size_t EditModel::lineBreakLength(std::size_t offset) const {
    if (offset >= text_.size()) {
        return 0;
    }
    if (text_[offset] == '\r') {
        return offset + 1 < text_.size() && text_[offset + 1] == '\n' ? 2 : 1;
    }
    return text_[offset] == '\n' ? 1 : 0;
}

std::size_t EditModel::nextCharacter(std::size_t offset) const {
    return gdi::text::nextCharacterStart(text_, offset);
}

std::size_t EditModel::previousCharacter(std::size_t offset) const {
    return gdi::text::previousCharacterStart(text_, offset);
}

std::size_t EditModel::characterStart(std::size_t offset) const {
    return gdi::text::characterStartAt(text_, offset);
}

// `x` is the position of `from`, which is a line start or follows a tab: tab stops count from the line's
// left edge, and text is measured in whole runs between tabs.
int EditModel::advance(std::size_t from, std::size_t to, int x) const {
    std::size_t runStart = from;
    for (std::size_t i = from; i < to; ++i) {
        if (text_[i] == '\t') {
            x += measure_(std::string_view(text_).substr(runStart, i - runStart));
            x = tabWidth_ > 0 ? (x / tabWidth_ + 1) * tabWidth_ : x;
            runStart = i + 1;
        }
    }
    return x + measure_(std::string_view(text_).substr(runStart, to - runStart));
}

// Widths grow with the run, so a prefix that is too wide already decides; measuring prefixes of doubling
// length first keeps the cost near the part that fits, not the whole (perhaps 64 KB) run.
bool EditModel::exceedsWidth(std::size_t from, std::size_t to) const {
    for (std::size_t probe = 1; probe < to - from; probe *= 2) {
        const std::size_t end = characterStart(from + probe);
        if (end > from && advance(from, end) > width_) {
            return true;
        }
    }
    return advance(from, to) > width_;
}

// The end of the longest run from `from` that fits the width, at least one character, where the run up to
// `limit` is known not to fit. Found by doubling, then halving, so the cost stays near the part that fits;
// every probe is a character boundary.
std::size_t EditModel::fittingEnd(std::size_t from, std::size_t limit) const {
    std::size_t fits = nextCharacter(from);
    std::size_t tooWide = limit;
    for (std::size_t step = 1; fits + step < limit; step *= 2) {
        const std::size_t probe = characterStart(fits + step);
        if (probe <= fits) {
            continue;
        }
        if (advance(from, probe) > width_) {
            tooWide = probe;
            break;
        }
        fits = probe;
    }
    while (true) {
        std::size_t middle = characterStart(fits + (tooWide - fits) / 2);
        if (middle <= fits) {
            middle = nextCharacter(fits);
        }
        if (middle >= tooWide) {
            return fits;
        }
        (advance(from, middle) > width_ ? tooWide : fits) = middle;
    }
}

int EditModel::xOf(const Line& line, std::size_t offset) const {
    return advance(line.start, std::clamp(offset, line.start, line.end));
}

// Positions are measured from the last tab before them, not from the line's start, so that a line of
// many tabs costs its length, not its square.
std::vector<EditModel::Run> EditModel::runsOf(const Line& line, std::size_t selectionStart,
                                              std::size_t selectionEnd) const {
    std::vector<Run> runs;
    std::size_t stretchStart = line.start;  // the line's start or just after a tab
    int stretchX = 0;
    for (std::size_t start = line.start; start < line.end;) {
        Run run{.start = start, .end = start + 1, .tab = text_[start] == '\t'};
        if (!run.tab) {
            while (run.end < line.end && text_[run.end] != '\t' && run.end != selectionStart &&
                   run.end != selectionEnd) {
                ++run.end;
            }
        }
        run.left = advance(stretchStart, run.start, stretchX);
        run.right = advance(stretchStart, run.end, stretchX);
        run.selected = run.start >= selectionStart && run.start < selectionEnd;
        if (run.tab) {
            stretchStart = run.end;
            stretchX = run.right;
        }
        runs.push_back(run);
        start = run.end;
    }
    return runs;
}

void EditModel::wrap() {
    lines_.clear();
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text_.size() && lineBreakLength(end) == 0) {
            ++end;
        }
        const std::size_t breakLength = lineBreakLength(end);
        wrapParagraph(start, end, end + breakLength);
        if (breakLength == 0) {
            break;
        }
        start = end + breakLength;
    }
}

// Greedy: a line takes words while they fit; the blanks after a word stay on its line even where they
// overhang. A word wider than the whole line is cut between characters, at least one per line, so that
// every width (even 0) terminates. The first word that does not fit is found by doubling, then halving
// over the words (a longer run is never narrower), so a long paragraph at a large width costs a few
// measurements per line instead of one per word.
void EditModel::wrapParagraph(std::size_t start, std::size_t end, std::size_t next) {
    struct Word {
        std::size_t start, end;
    };
    std::vector<Word> words;     // the words from the current line's start, found as far as needed
    std::size_t cutWordEnd = 0;  // the end of a word that the previous line was cut in
    std::size_t lineStart = start;
    // Makes words[k] known; false when the paragraph has fewer words.
    const auto findWord = [&](std::size_t k) {
        while (words.size() <= k) {
            std::size_t wordStart = words.empty() ? lineStart : words.back().end;
            while (wordStart < end && isBlank(text_[wordStart])) {
                ++wordStart;
            }
            if (wordStart >= end) {
                return false;
            }
            std::size_t wordEnd = wordStart < cutWordEnd ? cutWordEnd : wordStart;
            while (wordEnd < end && !isBlank(text_[wordEnd])) {
                ++wordEnd;
            }
            words.push_back({wordStart, wordEnd});
        }
        return true;
    };
    while (true) {
        words.clear();
        // Words [0, fitting) fit; words[tooWide] does not, or tooWide is past the last word.
        std::size_t fitting = 0;
        std::size_t tooWide = 0;
        for (std::size_t probe = 0;; probe = 2 * probe + 1) {
            if (!findWord(probe)) {
                tooWide = words.size();
                break;
            }
            if (exceedsWidth(lineStart, words[probe].end)) {
                tooWide = probe;
                break;
            }
            fitting = probe + 1;
        }
        while (fitting < tooWide) {
            const std::size_t middle = fitting + (tooWide - fitting) / 2;
            if (exceedsWidth(lineStart, words[middle].end)) {
                tooWide = middle;
            } else {
                fitting = middle + 1;
            }
        }
        std::size_t breakAt = tooWide == words.size() ? end : words[tooWide].start;
        if (breakAt == lineStart && breakAt != end) {
            const Word& word = words[tooWide];
            breakAt = fittingEnd(lineStart, word.end);
            cutWordEnd = word.end;
            if (breakAt == word.end) {  // the blanks after the word's last piece hang on its line
                while (breakAt < end && isBlank(text_[breakAt])) {
                    ++breakAt;
                }
            }
        }
        if (breakAt == end) {
            lines_.push_back({lineStart, end, next});
            return;
        }
        lines_.push_back({lineStart, breakAt, breakAt});
        lineStart = breakAt;
    }
}

int EditModel::lineOf(std::size_t offset) const {
    const auto after =
        std::upper_bound(lines_.begin(), lines_.end(), offset,
                         [](std::size_t value, const Line& line) { return value < line.start; });
    return static_cast<int>(after - lines_.begin()) - 1;
}

// The caret may stand after the last character of a line that ends in a line break or the text; on a
// wrapped line the position after its last character is the next line's start, so it stops before it.
std::size_t EditModel::lastPositionOf(int line) const {
    const Line& l = lines_[static_cast<std::size_t>(line)];
    if (l.next != l.end || l.end == text_.size()) {
        return l.end;
    }
    return std::max(l.start, previousCharacter(l.end));
}

std::size_t EditModel::positionAt(int line, int x) const {
    if (line < 0) {
        return 0;
    }
    if (line >= lineCount()) {
        return text_.size();
    }
    // The first boundary whose character's middle lies right of x; the middles grow along the line, so
    // halving finds it with a few measurements even on a line of 64 KB. Each probe is taken back to the
    // start of the character it falls in, which keeps the test growing along the line.
    const Line& l = lines_[static_cast<std::size_t>(line)];
    const auto rightOfX = [&](std::size_t offset) {
        offset = characterStart(offset);
        return 2 * std::int64_t{x} <
               std::int64_t{advance(l.start, offset)} + advance(l.start, nextCharacter(offset));
    };
    std::size_t low = l.start;
    std::size_t high = lastPositionOf(line);
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (rightOfX(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return characterStart(low);
}

void EditModel::placeCaret(std::size_t offset, bool extend) {
    caret_ = offset;
    if (!extend) {
        anchor_ = offset;
    }
    scrollToCaret();
}

void EditModel::scrollToCaret() {
    const int line = lineOf(caret_);
    const int visible = std::max(pageLines_, 1);
    if (line < firstVisibleLine_) {
        scrollTo(line);
    } else if (line >= std::int64_t{firstVisibleLine_} + visible) {
        scrollTo(line - visible + 1);
    }
}

void EditModel::move(Move move, bool extend) {
    const int line = lineOf(caret_);
    const Line& current = lines_[static_cast<std::size_t>(line)];
    const bool vertical =
        move == Move::Up || move == Move::Down || move == Move::PageUp || move == Move::PageDown;
    if (vertical && goalX_ < 0) {
        goalX_ = xOf(current, caret_);
    }
    const int page = std::max(pageLines_, 1);
    std::size_t target = caret_;
    switch (move) {
        case Move::Left:
            if (!extend && hasSelection()) {
                target = selectionStart();
            } else if (caret_ >= 2 && text_.compare(caret_ - 2, 2, "\r\n") == 0) {
                target = caret_ - 2;
            } else {
                target = previousCharacter(caret_);
            }
            break;
        case Move::Right:
            if (!extend && hasSelection()) {
                target = selectionEnd();
            } else if (caret_ < text_.size()) {
                target =
                    lineBreakLength(caret_) > 0 ? caret_ + lineBreakLength(caret_) : nextCharacter(caret_);
            }
            break;
        case Move::Up:
            target = line > 0 ? positionAt(line - 1, goalX_) : caret_;
            break;
        case Move::Down:
            target = line + 1 < lineCount() ? positionAt(line + 1, goalX_) : caret_;
            break;
        case Move::PageUp:
            scrollBy(-page);
            target = positionAt(std::max(line - page, 0), goalX_);
            break;
        case Move::PageDown:
            scrollBy(page);
            target = positionAt(
                static_cast<int>(std::min<std::int64_t>(std::int64_t{line} + page, lineCount() - 1)), goalX_);
            break;
        case Move::LineStart:
            target = current.start;
            break;
        case Move::LineEnd:
            target = lastPositionOf(line);
            break;
        case Move::TextStart:
            target = 0;
            break;
        case Move::TextEnd:
            target = text_.size();
            break;
    }
    if (!vertical) {
        goalX_ = -1;
    }
    placeCaret(target, extend);
}

void EditModel::click(int line, int x, bool extend) {
    goalX_ = -1;
    placeCaret(positionAt(line, x), extend);
}

void EditModel::drag(int line, int x) {
    goalX_ = -1;
    placeCaret(positionAt(line, x), true);
}

}  // namespace modlab::dialog
