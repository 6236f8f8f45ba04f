// Line breaking, scrolling and caret movement of the read-only multi-line edit control.
#include "user/dialog/edit_model.h"

#include <algorithm>
#include <utility>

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

int EditModel::advance(std::size_t from, std::size_t to) const {
    int x = 0;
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

int EditModel::xOf(const Line& line, std::size_t offset) const {
    return advance(line.start, std::clamp(offset, line.start, line.end));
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
// every width (even 0) terminates.
void EditModel::wrapParagraph(std::size_t start, std::size_t end, std::size_t next) {
    std::size_t lineStart = start;
    while (true) {
        std::size_t i = lineStart;
        std::size_t breakAt = end;
        while (i < end) {
            std::size_t wordEnd = i;
            while (wordEnd < end && !isBlank(text_[wordEnd])) {
                ++wordEnd;
            }
            if (wordEnd > i && advance(lineStart, wordEnd) > width_) {
                if (i > lineStart) {
                    breakAt = i;
                } else {
                    breakAt = lineStart + 1;
                    while (breakAt < wordEnd && advance(lineStart, breakAt + 1) <= width_) {
                        ++breakAt;
                    }
                    if (breakAt == wordEnd) {  // the blanks after the word's last piece hang on its line
                        while (breakAt < end && isBlank(text_[breakAt])) {
                            ++breakAt;
                        }
                    }
                }
                break;
            }
            i = wordEnd;
            while (i < end && isBlank(text_[i])) {
                ++i;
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
    return std::max(l.start, l.end - 1);
}

std::size_t EditModel::positionAt(int line, int x) const {
    if (line < 0) {
        return 0;
    }
    if (line >= lineCount()) {
        return text_.size();
    }
    const Line& l = lines_[static_cast<std::size_t>(line)];
    const std::size_t last = lastPositionOf(line);
    int previousX = 0;
    for (std::size_t offset = l.start; offset < last; ++offset) {
        const int nextX = advance(l.start, offset + 1);
        if (2 * x < previousX + nextX) {
            return offset;
        }
        previousX = nextX;
    }
    return last;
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
    } else if (line >= firstVisibleLine_ + visible) {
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
            } else if (caret_ > 0) {
                target = caret_ - 1;
            }
            break;
        case Move::Right:
            if (!extend && hasSelection()) {
                target = selectionEnd();
            } else if (caret_ < text_.size()) {
                target = caret_ + std::max<std::size_t>(lineBreakLength(caret_), 1);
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
            target = positionAt(std::min(line + page, lineCount() - 1), goalX_);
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
