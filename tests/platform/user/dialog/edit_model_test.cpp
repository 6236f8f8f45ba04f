// The read-only edit control's model: word wrapping to a pixel width, scroll bounds, caret movement,
// selection by keys and mouse, and the text a copy takes; over UTF-8 text, all of it by character.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gdi/text/utf8.h"
#include "user/dialog/edit_model.h"

namespace {

using modlab::dialog::EditModel;
using Move = EditModel::Move;

// Every character is 10 pixels wide but 'i', which is 5, so that positions depend on the characters.
int measure(std::string_view text) {
    int width = 0;
    for (const char c : text) {
        width += c == 'i' ? 5 : 10;
    }
    return width;
}

EditModel makeModel(const std::string& text, int width, int pageLines = 100) {
    EditModel model(measure, 40);
    model.setText(text);
    model.setLayout(width, pageLines);
    return model;
}

std::vector<std::string> shownLines(const EditModel& model) {
    std::vector<std::string> lines;
    for (const auto& line : model.lines()) {
        lines.push_back(model.text().substr(line.start, line.end - line.start));
    }
    return lines;
}

TEST(EditModelWrap, BreaksAtWordsAndHonoursLineBreaks) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 70, {"aaa bbb ", "ccc"}},
        {"aaa bbb ccc", 69, {"aaa ", "bbb ", "ccc"}},
        {"aaa   bbb", 60, {"aaa   ", "bbb"}},  // blanks hang even where they overhang
        {"abcdefghjk", 35, {"abc", "def", "ghj", "k"}},
        {"xy abcdefghjk z", 35, {"xy ", "abc", "def", "ghj", "k z"}},
        {"one\r\n\r\ntwo\r\n", 1000, {"one", "", "two", ""}},
        {"a\nb\rc", 1000, {"a", "b", "c"}},
        {"\tab cd", 60, {"\tab ", "cd"}},  // the tab runs to 40, "ab" ends at 60
        {"\tab cd", 59, {"\t", "ab cd"}},  // a line of the tab alone
        {"", 100, {""}},
        {"ab cd", 0, {"a", "b ", "c", "d"}},
        {"iiii iiii", 45, {"iiii ", "iiii"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" at " << c.width);
        EXPECT_EQ(shownLines(makeModel(c.text, c.width)), c.lines);
    }
}

TEST(EditModelWrap, LinesCoverTheTextWithoutGapsOrOverlaps) {
    const auto model =
        makeModel("First line of a paragraph that wraps.\r\n\r\n\tIndented, with\ttabs.\r\nEnd", 120);
    std::size_t expectedStart = 0;
    for (const auto& line : model.lines()) {
        EXPECT_EQ(line.start, expectedStart);
        EXPECT_LE(line.start, line.end);
        EXPECT_LE(line.end, line.next);
        expectedStart = line.next;
    }
    EXPECT_EQ(expectedStart, model.text().size());
}

TEST(EditModelWrap, MeasuresTabsToTheNextStop) {
    const auto model = makeModel("a\tbi\tc", 1000);
    const auto& line = model.lines()[0];
    EXPECT_EQ(model.xOf(line, 1), 10);
    EXPECT_EQ(model.xOf(line, 2), 40);
    EXPECT_EQ(model.xOf(line, 4), 55);
    EXPECT_EQ(model.xOf(line, 5), 80);
}

TEST(EditModelWrap, SplitsALineIntoRunsAtTabsAndTheSelection) {
    using Run = EditModel::Run;
    const auto model = makeModel("a\tbic\t\td", 1000);
    const auto& line = model.lines()[0];
    // The selection [3, 6) starts inside "bic" and ends between the tabs.
    const std::vector<Run> expected = {
        {.start = 0, .end = 1, .left = 0, .right = 10},
        {.start = 1, .end = 2, .left = 10, .right = 40, .tab = true},
        {.start = 2, .end = 3, .left = 40, .right = 50},
        {.start = 3, .end = 5, .left = 50, .right = 65, .selected = true},
        {.start = 5, .end = 6, .left = 65, .right = 80, .tab = true, .selected = true},
        {.start = 6, .end = 7, .left = 80, .right = 120, .tab = true},
        {.start = 7, .end = 8, .left = 120, .right = 130},
    };
    EXPECT_EQ(model.runsOf(line, 3, 6), expected);
    for (const Run& run : expected) {
        EXPECT_EQ(run.left, model.xOf(line, run.start));
    }
}

TEST(EditModelScroll, FirstVisibleLineStaysInBounds) {
    auto model = makeModel("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9", 100, 4);
    EXPECT_EQ(model.maxFirstVisibleLine(), 6);
    model.scrollTo(-5);
    EXPECT_EQ(model.firstVisibleLine(), 0);
    model.scrollBy(100);
    EXPECT_EQ(model.firstVisibleLine(), 6);
    model.scrollBy(INT_MAX);  // counts at the ends of int neither overflow nor wrap around
    EXPECT_EQ(model.firstVisibleLine(), 6);
    model.scrollBy(INT_MIN);
    EXPECT_EQ(model.firstVisibleLine(), 0);
    model.scrollBy(6);
    model.setLayout(100, INT_MAX);  // a page of INT_MAX lines: paging neither overflows nor wraps around
    model.move(Move::TextEnd, false);
    model.move(Move::PageDown, false);
    EXPECT_EQ(model.lineOf(model.caret()), 9);
    model.move(Move::PageUp, false);
    EXPECT_EQ(model.lineOf(model.caret()), 0);
    model.setLayout(100, 4);
    model.scrollBy(6);
    model.setLayout(100, 20);  // a taller control shows everything
    EXPECT_EQ(model.firstVisibleLine(), 0);
    model.setLayout(100, 0);  // too short for a line: still a valid position
    model.scrollBy(100);
    EXPECT_EQ(model.firstVisibleLine(), 9);
    model.setText("short");
    EXPECT_EQ(model.firstVisibleLine(), 0);
}

TEST(EditModelScroll, NarrowingKeepsTheViewInBounds) {
    auto model = makeModel("aa bb cc dd ee ff gg hh", 30, 2);
    model.scrollBy(100);
    EXPECT_EQ(model.firstVisibleLine(), model.lineCount() - 2);
    model.setLayout(1000, 2);
    EXPECT_EQ(model.lineCount(), 1);
    EXPECT_EQ(model.firstVisibleLine(), 0);
}

TEST(EditModelKeys, ShiftArrowsSelectAndCrLfIsOneStep) {
    auto model = makeModel("abc def\r\nghi", 1000);
    EXPECT_FALSE(model.hasSelection());
    for (int i = 0; i < 3; ++i) {
        model.move(Move::Right, true);
    }
    EXPECT_EQ(model.selectedText(), "abc");
    model.move(Move::Down, true);
    EXPECT_EQ(model.selectedText(), "abc def\r\nghi");
    model.move(Move::LineStart, true);
    EXPECT_EQ(model.selectedText(), "abc def\r\n");
    model.move(Move::Left, true);  // back over the line break in one step
    EXPECT_EQ(model.selectedText(), "abc def");
    model.move(Move::Left, false);  // collapses to the selection's start
    EXPECT_FALSE(model.hasSelection());
    EXPECT_EQ(model.caret(), 0u);
    model.move(Move::TextEnd, true);
    EXPECT_EQ(model.selectedText(), model.text());
    model.move(Move::TextStart, false);
    model.move(Move::Left, true);  // nothing before the start
    EXPECT_EQ(model.caret(), 0u);
}

TEST(EditModelKeys, UpAndDownKeepTheColumnAcrossShortLines) {
    auto model = makeModel("abcdef\r\nab\r\nabcdef", 1000);
    model.move(Move::LineEnd, false);
    EXPECT_EQ(model.caret(), 6u);
    model.move(Move::Down, false);
    EXPECT_EQ(model.caret(), 10u);  // end of "ab"
    model.move(Move::Down, false);
    EXPECT_EQ(model.caret(), 18u);  // back at column 6
    model.move(Move::Down, false);  // no line below
    EXPECT_EQ(model.caret(), 18u);
}

TEST(EditModelKeys, EndOfAWrappedLineStaysOnThatLine) {
    auto model = makeModel("aaa bbb ccc", 70);
    model.move(Move::LineEnd, false);
    EXPECT_EQ(model.lineOf(model.caret()), 0);
    EXPECT_EQ(model.caret(), 7u);
}

TEST(EditModelKeys, PagesMoveTheCaretAndTheViewTogether) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    auto model = makeModel(text, 1000, 10);
    model.move(Move::PageDown, false);
    EXPECT_EQ(model.lineOf(model.caret()), 10);
    EXPECT_EQ(model.firstVisibleLine(), 10);
    model.move(Move::PageDown, true);
    model.move(Move::PageDown, true);
    model.move(Move::PageDown, true);
    EXPECT_EQ(model.lineOf(model.caret()), 30);
    EXPECT_EQ(model.firstVisibleLine(), model.maxFirstVisibleLine());
    EXPECT_EQ(model.selectedText(), text.substr(model.lines()[10].start));
    model.move(Move::PageUp, false);
    EXPECT_EQ(model.lineOf(model.caret()), 20);
    model.move(Move::TextStart, false);
    EXPECT_EQ(model.firstVisibleLine(), 0);
    for (int i = 0; i < 12; ++i) {
        model.move(Move::Down, false);  // the view follows the caret
    }
    EXPECT_EQ(model.firstVisibleLine(), 3);
}

TEST(EditModelMouse, ClickPicksTheNearestBoundary) {
    auto model = makeModel("abc\r\nxiy", 1000);
    const struct {
        int line, x;
        std::size_t caret;
    } cases[] = {{0, 0, 0},  {0, 4, 0},  {0, 5, 1},   {0, 29, 3},  {0, 500, 3},
                 {1, 12, 6}, {1, 13, 7}, {1, -20, 5}, {-1, 15, 0}, {7, 15, 8}};
    for (const auto& c : cases) {
        model.click(c.line, c.x, false);
        EXPECT_EQ(model.caret(), c.caret) << c.line << ", " << c.x;
        EXPECT_FALSE(model.hasSelection());
    }
}

TEST(EditModelMouse, DragAndShiftClickSelectAndDraggingPastTheEdgeScrolls) {
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "row" + std::to_string(i) + "\r\n";
    }
    auto model = makeModel(text, 1000, 3);
    model.click(1, 0, false);
    model.drag(2, 20);
    EXPECT_EQ(model.selectedText(), "row1\r\nro");
    model.drag(3, 0);  // one line below the view
    EXPECT_EQ(model.firstVisibleLine(), 1);
    model.click(0, 0, false);
    model.click(0, 30, true);
    EXPECT_EQ(model.selectedText(), "row");
}

}  // namespace

// Wrapping and clicking measure runs of the text; the work must grow with the text, not with its square,
// or a 64 KB text without blanks (or one long line at a large width) stalls the dialog for minutes.
TEST(EditModelWork, GrowsWithTheTextNotItsSquare) {
    long measuredCharacters = 0;
    EditModel model(
        [&](std::string_view text) {
            measuredCharacters += static_cast<long>(text.size());
            return measure(text);
        },
        40);
    const std::string word(65536, 'w');
    const struct {
        int width;
        int clickX;
    } layouts[] = {{100, 55}, {1 << 30, 300000}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(::testing::Message() << "width " << layout.width);
        measuredCharacters = 0;
        model.setText(word);
        model.setLayout(layout.width, 10);
        model.click(0, layout.clickX, false);
        // A few dozen passes over the text at most; the quadratic work would be 65536 passes.
        EXPECT_LT(measuredCharacters, 64L * 65536);
        EXPECT_EQ(model.caret(), layout.width == 100 ? 6u : 30000u);
    }

    // Drawing a line walks its runs: a line of 32768 tabs, each after a letter, must not be measured from
    // the line's start for every run.
    std::string tabbed;
    for (int i = 0; i < 32768; ++i) {
        tabbed += "a\t";
    }
    model.setText(tabbed);
    model.setLayout(1 << 30, 10);
    measuredCharacters = 0;
    EXPECT_EQ(model.runsOf(model.lines()[0], 0, 0).size(), 65536u);
    EXPECT_LT(measuredCharacters, 64L * 65536);
}

namespace {

// Whole characters only, as a font measures them: ASCII 10 pixels, other characters 20 (a Chinese
// character is about twice a Latin letter's width). A run that starts or ends inside a character
// reads a malformed one, which the model must never hand over.
int measureCharacters(std::string_view text) {
    int width = 0;
    while (!text.empty()) {
        const auto character = modlab::gdi::text::firstCharacter(text);
        EXPECT_TRUE(character.valid) << "measured a run with a cut character";
        width += character.codePoint < 0x80 ? 10 : 20;
        text.remove_prefix(character.length);
    }
    return width;
}

EditModel makeUtf8Model(const std::string& text, int width) {
    EditModel model(measureCharacters, 40);
    model.setText(text);
    model.setLayout(width, 100);
    return model;
}

// a, é, 中, an emoji, b, a line break, Ж: characters of one to four bytes.
const std::string mixedText =
    "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"
    "b\r\n\xD0\x96";

}  // namespace

TEST(EditModelUtf8, ArrowsMoveByCharacterAndSelectWholeCharacters) {
    auto model = makeUtf8Model(mixedText, 1000);
    const std::vector<std::size_t> boundaries = {0, 1, 3, 6, 10, 11, 13, 15};
    for (std::size_t k = 1; k < boundaries.size(); ++k) {
        model.move(Move::Right, false);
        EXPECT_EQ(model.caret(), boundaries[k]);
    }
    model.move(Move::Right, false);  // nothing after the end
    EXPECT_EQ(model.caret(), mixedText.size());
    for (std::size_t k = boundaries.size() - 1; k-- > 0;) {
        model.move(Move::Left, false);
        EXPECT_EQ(model.caret(), boundaries[k]);
    }
    model.move(Move::Right, false);
    model.move(Move::Right, true);
    model.move(Move::Right, true);
    EXPECT_EQ(model.selectedText(), "\xC3\xA9\xE4\xB8\xAD");
    model.move(Move::LineEnd, true);
    model.move(Move::Left, true);
    EXPECT_EQ(model.selectedText(), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // Down from after the emoji (x = 70) to the next line, which ends at x = 20.
    model.move(Move::Down, false);
    EXPECT_EQ(model.caret(), mixedText.size());
}

// Text without spaces (Chinese, Japanese) is one long word, cut between characters wherever the
// width ends; each line ends on a whole character, and the lines cover the text.
TEST(EditModelUtf8, TextWithoutSpacesWrapsBetweenCharacters) {
    const std::string chinese =
        "\xE8\xB0\x83\xE5\x88\xB6\xE6\x98\xAF\xE6\x8A\x8A\xE4\xBF\xA1"
        "\xE6\x81\xAF\xE5\x8A\xA0\xE5\x88\xB0\xE8\xBD\xBD\xE6\xB3\xA2";  // 10 characters
    for (const int width : {0, 19, 20, 39, 45, 60, 199, 200}) {
        SCOPED_TRACE(width);
        const auto model = makeUtf8Model(chinese, width);
        const std::size_t perLine = static_cast<std::size_t>(std::max(width / 20, 1));
        ASSERT_EQ(model.lineCount(), static_cast<int>((10 + perLine - 1) / perLine));
        std::size_t covered = 0;
        for (const auto& line : model.lines()) {
            EXPECT_EQ(line.start, covered);
            EXPECT_EQ(line.end - line.start, std::min(3 * perLine, chinese.size() - line.start));
            covered = line.next;
        }
        EXPECT_EQ(covered, chinese.size());
    }
}

TEST(EditModelUtf8, PointerAndLineEndLandOnCharacterBoundaries) {
    const std::string text = "\xE4\xB8\xAD\xE6\x96\x87 ab \xD0\x96\xD0\xB8";  // 中文 ab Жи
    auto model = makeUtf8Model(text, 1000);
    // 中 [0, 20), 文 [20, 40), space, a, b, space, Ж [80, 100), и [100, 120): the nearest boundary.
    const struct {
        int x;
        std::size_t caret;
    } cases[] = {{0, 0},   {9, 0},   {10, 3},   {29, 3},   {30, 6},
                 {89, 10}, {90, 12}, {109, 12}, {110, 14}, {500, 14}};
    for (const auto& c : cases) {
        model.click(0, c.x, false);
        EXPECT_EQ(model.caret(), c.caret) << "x " << c.x;
    }
    // A wrapped line's end stops before its last character, which is whole.
    auto wrapped = makeUtf8Model("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE5\x85\xB8", 40);  // 中文字典
    wrapped.move(Move::LineEnd, false);
    EXPECT_EQ(wrapped.caret(), 3u);
    EXPECT_EQ(wrapped.lineOf(wrapped.caret()), 0);
}
