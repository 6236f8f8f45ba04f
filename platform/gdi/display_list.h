// What a surface shows as drawing primitives: the fills, lines, ellipses and text runs drawn on it while
// it records, each kept until later drawing covers or cancels it, so that a vector figure of the surface
// holds what its pixels show and no more. It draws nothing and knows nothing of fonts or windows; a
// surface records only when asked to (the capture tool), and costs one test per primitive otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gdi/visible_texts.h"

namespace modlab::gdi {

// The face a text run is drawn in, as a vector figure names and embeds it.
struct TextFace {
    std::string family;  // the face's own family name ("Liberation Sans")
    int weight = 400;    // the face's weight, 100 to 900
    bool italic = false;
    int emPixels = 0;  // the size the glyphs are rendered at, in pixels per em
    std::string file;  // the font file the face was read from; empty for a face held in memory
    int index = 0;     // the face's index within its file
};

// A part of a text run drawn in a face of its own (characters the run's face lacks, drawn from a fallback
// face that holds them), from the byte `start` of the run's text to the next part's start or the end.
struct TextFaceSpan {
    std::size_t start = 0;
    std::shared_ptr<const TextFace> face;
};

// One primitive as the screen shows it. Coordinates are the drawing calls' own, in surface pixels.
struct DrawnItem {
    enum class Kind { Fill, Line, Ellipse, Text };
    Kind kind = Kind::Fill;
    // Fill: the box [x0, x1) x [y0, y1). Line: from (x0, y0) to (x1, y1). Ellipse: its box. Text: the
    // pen's start x0 on the baseline y0, and the end of its advance x1.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int penWidth = 0;  // lines and ellipses; 0 and 1 are one-pixel pens
    // The colour the pixels show: a fill's or a text's colour, a pen's (for a not-xor pen the colour it
    // gives over the background it was drawn across).
    std::uint32_t color = 0;
    std::optional<std::uint32_t> brush;  // an ellipse's inside, unless hollow
    bool notXor = false;
    std::uint32_t penColor = 0;  // the pen as selected; a not-xor pen shows `color`
    std::string text;            // the bytes as drawn
    std::shared_ptr<const TextFace> face;
    std::vector<TextFaceSpan> faceSpans;  // a text's parts by their faces; empty where `face` draws it all
    TextBox clip;    // the part of the surface it shows in (the whole surface unless it was copied there)
    TextBox bounds;  // every pixel it can touch lies inside, before clipping
};

// The items grouped for a writer that strokes many lines as one path: each group is one item, or lines
// of one pen and clip in drawing order; drawing the groups in order gives the same picture as the items
// do, since a line joins an earlier group only past items that cannot touch its pixels.
std::vector<std::vector<std::size_t>> drawingGroups(const std::vector<DrawnItem>& items);

// The rules that keep the list to what shows, bounded by what the surface can hold:
// - a fill (a text's cells are one, filled with its background) drops the items whose visible part lies
//   wholly inside it, and a text drops the earlier texts whose centre its cells cover;
// - a figure drawn again with the same pen in copy mode replaces its earlier copy;
// - a not-xor figure drawn a second time with the same pen restores the pixels, so both go;
// - whatever lies wholly off the surface (or outside the clip of a copied surface) is not kept.
class DisplayList {
  public:
    bool recording() const { return recording_; }
    // Records from now on what is drawn on a surface of `width` x `height` that is all `color` now.
    void startRecording(int width, int height, std::uint32_t color);

    // The surface became `width` x `height` of one colour (a resize, a clear).
    void cleared(int width, int height, std::uint32_t color);
    void filled(TextBox area, std::uint32_t color);
    void line(int fromX, int fromY, int toX, int toY, int penWidth, std::uint32_t color, bool notXor,
              std::uint32_t shownColor);
    void ellipse(TextBox box, int penWidth, std::uint32_t penColor, std::optional<std::uint32_t> brush,
                 bool notXor, std::uint32_t shownColor);
    // A text run: its cells [left, left + advance) x [top, top + height) filled with `background`, the
    // glyphs in `color` from the pen position (left, baseline).
    void text(std::string_view text, int left, int top, int advance, int height, int baseline,
              std::uint32_t color, std::uint32_t background, std::shared_ptr<const TextFace> face,
              std::vector<TextFaceSpan> faceSpans = {});
    // The pixels of `area` were replaced by those of `from`, whose top-left corner went to (x, y).
    void copied(const DisplayList& from, int x, int y, TextBox area);

    // The items in drawing order.
    std::vector<DrawnItem> items() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void reset();  // empties the list, for a surface of the present size
    void add(DrawnItem item);
    void dropCoveredBy(const TextBox& area);
    void dropTextsCentredIn(const TextBox& cells);
    void drop(std::size_t index);
    void compact();
    static std::string keyOf(const DrawnItem& item);

    bool recording_ = false;
    int width_ = 0, height_ = 0;
    std::vector<DrawnItem> items_;
    std::vector<bool> live_;
    std::size_t liveCount_ = 0;
    // The live items by their figure and pen, to find an earlier copy of a figure drawn again.
    std::unordered_map<std::string, std::size_t> byKey_;
    std::vector<std::size_t> texts_;  // the indices of the texts
    // A bucket per square of the surface: the indices of the items whose visible part's top-left corner
    // lies in it, so that a fill finds every item wholly inside it in the buckets it overlaps.
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<std::size_t>> buckets_;
};

}  // namespace modlab::gdi
