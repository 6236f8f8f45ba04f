// The read-only multi-line edit control without windows or pixels: its text broken into lines at word
// boundaries for a pixel width, the first visible line, the caret and the selection. The control draws
// and routes input; this class only keeps the positions consistent. Text is UTF-8 with CR LF line
// breaks; a lone CR or LF also breaks the line, so no text can make the lines inconsistent. Positions are
// byte offsets that always lie on character boundaries: the caret moves, lines wrap and the pointer
// lands by character, never inside one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace modlab::dialog {

class EditModel {
  public:
    // Advance width in pixels of a run of characters that holds no tab and no line break.
    using MeasureFunction = std::function<int(std::string_view)>;

    // A line as shown: the characters [start, end) are drawn; the next line starts at `next` (after the
    // line break, or at `end` where the line was wrapped).
    struct Line {
        std::size_t start = 0;
        std::size_t end = 0;
        std::size_t next = 0;
        bool operator==(const Line&) const = default;
    };

    enum class Move { Left, Right, Up, Down, LineStart, LineEnd, PageUp, PageDown, TextStart, TextEnd };

    // Tab stops lie every `tabWidth` pixels from the left of a line.
    EditModel(MeasureFunction measure, int tabWidth);

    // Replaces the text: caret and selection at the start, scrolled to the top.
    void setText(std::string text);
    const std::string& text() const { return text_; }

    // The width in pixels the text may take and how many whole lines fit; the lines are wrapped again.
    void setLayout(int width, int pageLines);
    const std::vector<Line>& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    int pageLines() const { return pageLines_; }

    // Scrolling: the first visible line stays within [0, maxFirstVisibleLine()].
    int firstVisibleLine() const { return firstVisibleLine_; }
    int maxFirstVisibleLine() const;
    void scrollTo(int firstLine);
    void scrollBy(int lines);  // any count, even INT_MAX: the result is clamped like scrollTo's

    // Caret and selection: the selection runs between the anchor and the caret.
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string selectedText() const;

    // Keyboard: moves the caret, extending the selection when `extend` (Shift) is held, else dropping it.
    // The view scrolls so that the caret stays visible.
    void move(Move move, bool extend);
    // Mouse: `line` is a line index as the pointer's height gives it (it may lie outside the text, which
    // scrolls while dragging) and `x` the pixels from the text's left edge.
    void click(int line, int x, bool extend);
    void drag(int line, int x);

    // The line that shows the caret position `offset`.
    int lineOf(std::size_t offset) const;
    // Pixels from the line's left edge to the boundary before `offset` (tabs expanded).
    int xOf(const Line& line, std::size_t offset) const;

    // A piece of a line drawn in one go: one tab, or text up to the next tab or selection boundary.
    struct Run {
        std::size_t start = 0, end = 0;
        int left = 0, right = 0;  // pixels from the line's left edge
        bool tab = false;
        bool selected = false;
        bool operator==(const Run&) const = default;
    };
    // The runs of `line`, split at tabs and at the edges of the selection [selectionStart, selectionEnd).
    std::vector<Run> runsOf(const Line& line, std::size_t selectionStart, std::size_t selectionEnd) const;

  private:
    std::size_t lineBreakLength(std::size_t offset) const;
    std::size_t nextCharacter(std::size_t offset) const;
    std::size_t previousCharacter(std::size_t offset) const;
    std::size_t characterStart(std::size_t offset) const;
    int advance(std::size_t from, std::size_t to, int x = 0) const;
    bool exceedsWidth(std::size_t from, std::size_t to) const;
    std::size_t fittingEnd(std::size_t from, std::size_t limit) const;
    void wrap();
    void wrapParagraph(std::size_t start, std::size_t end, std::size_t next);
    std::size_t lastPositionOf(int line) const;
    std::size_t positionAt(int line, int x) const;
    void placeCaret(std::size_t offset, bool extend);
    void scrollToCaret();

    MeasureFunction measure_;
    int tabWidth_;
    std::string text_;
    std::vector<Line> lines_;
    int width_ = 0;
    int pageLines_ = 0;
    int firstVisibleLine_ = 0;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    int goalX_ = -1;  // the column kept while moving up and down; -1 when not moving vertically
};

}  // namespace modlab::dialog
