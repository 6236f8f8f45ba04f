// The texts a surface shows now: each string drawn on it with its box, colour, cell height and the group
// the program drew it in, kept until later drawing replaces it, so that a backend can offer the words of
// a picture as text, in reading order. Text cells and fills are opaque and replace what lies beneath;
// lines and ellipses are marks drawn over text, which stays readable. It draws nothing and knows nothing
// of fonts or windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modlab::gdi {

// A rectangle [left, right) x [top, bottom) in surface pixels.
struct TextBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TextBox&, const TextBox&) = default;
};

// The group a program drew texts in (GdiComment, gdi/text_groups.cpp): texts read together, such as a
// graticule with its axis labels or a label with its value, named for a reader.
struct TextGroup {
    std::string name;       // UTF-8; empty: the text belongs to no group
    bool readLast = false;  // read after the rest of the surface, as a page's footer (the maker notice)
    friend bool operator==(const TextGroup&, const TextGroup&) = default;
};

struct VisibleText {
    std::string text;         // UTF-8 bytes, as drawn
    TextBox box;              // the part of the text's cells that lies on the surface
    std::uint32_t color = 0;  // the text colour, a COLORREF 0x00BBGGRR
    int size = 0;             // the font's cell height in pixels
    TextGroup group;
    friend bool operator==(const VisibleText&, const VisibleText&) = default;
};

// The list keeps these rules, so that it holds only what can be read and stays bounded by the surface's
// area (every box lies on the surface, and no two texts have the same centre):
// - a text drops the earlier texts whose centre its cells cover (a readout rewritten in place replaces
//   the old value; an identical text drawn again in the same place changes nothing), and leaves those
//   it only grazes (a subtitle over the bottom rows of a title's cells, which hold no ink);
// - a fill drops the texts whose boxes lie wholly inside it (an erase, a repaint's background); a thin
//   fill across a text (a frame, a caret) leaves it;
// - a text of spaces only shows nothing: it replaces what it covers and is not kept itself.
// The texts are kept in reading order: top to bottom, then left to right, each group whole in the place
// of its texts' top left corner, and the groups read last after everything else. Inside a group the
// texts are read by cuts: the group is cut along the widest gap that runs across it, between rows or
// between columns, and each part is read in turn the same way, so that an axis title set beside its
// tick labels is read before them, not between them.
class VisibleTexts {
  public:
    // Texts drawn while it lives belong to `group` (TextOutA: its device context's group).
    class DrawingGroup {
      public:
        DrawingGroup(VisibleTexts& texts, TextGroup group);
        ~DrawingGroup();
        DrawingGroup(const DrawingGroup&) = delete;
        DrawingGroup& operator=(const DrawingGroup&) = delete;

      private:
        VisibleTexts& texts_;
        TextGroup previous_;
    };

    // A text drawn with its cells over `box`, already clipped to the surface; an empty box keeps nothing.
    void drawn(std::string_view text, TextBox box, std::uint32_t color, int size);
    // An opaque fill of `area`.
    void filled(TextBox area);
    // The surface was cleared or resized: nothing drawn before shows.
    void clear() { texts_.clear(); }
    // The pixels of `area` were replaced by another surface's, whose top-left corner went to (x, y): its
    // texts come along, moved by (x, y) and clipped to `area`.
    void copied(const VisibleTexts& from, int x, int y, TextBox area);

    const std::vector<VisibleText>& texts() const { return texts_; }

  private:
    void keep(VisibleText added);
    bool hasGroups() const;
    void putInReadingOrder();

    std::vector<VisibleText> texts_;
    TextGroup drawingGroup_;  // the group of the texts drawn now
};

}  // namespace modlab::gdi
