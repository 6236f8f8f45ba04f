// What changed in a surface since it was last shown, as a few rectangles. A sweep step changes a handful
// of short runs in different parts of the window; showing only their bands' bounding boxes instead of the
// whole band of rows between them saves most of the copying and of the X server's work.
#pragma once

#include <vector>

#include "gdi/surface.h"

namespace modlab {

struct ChangedArea {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ChangedArea&, const ChangedArea&) = default;
};

class ChangedAreas {
  public:
    // Rows are grouped in bands of this many; each band with a change gives one rectangle.
    static constexpr int bandHeight = 16;

    // `markBits` are set in every pixel of the copy kept of what was shown, so that a backend can show
    // the copy itself (the browser's canvas wants an alpha byte of 255); 0 keeps the surface's values.
    explicit ChangedAreas(gdi::Color markBits = 0) : markBits_(markBits) {}

    // The areas of `surface` that differ from what was taken last (all of it after a change of size or a
    // forget()), top to bottom; what is taken counts as shown from then on.
    std::vector<ChangedArea> take(const gdi::Surface& surface);
    // Nothing counts as shown any more: the next take() returns the whole surface. The copy's memory is
    // given back (a minimised window keeps none); a take() of a smaller size keeps only what it needs.
    void forget();
    // What counts as shown, with the mark bits set: the surface as last taken, row by row.
    const std::vector<gdi::Color>& shown() const { return shown_; }

  private:
    gdi::Color markBits_;
    std::vector<gdi::Color> shown_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
};

}  // namespace modlab
