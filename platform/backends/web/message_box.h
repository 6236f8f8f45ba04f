// The browser's modal message box as a picture and a few answers: its layout (text above, a row of
// buttons below, sized to the text), its pixels drawn with the platform's control look and the system
// font, and what a key or a click means. It never waits, never talks to the browser and never sees HWNDs.
#pragma once

#include <string>
#include <vector>

#include "gdi/surface.h"

namespace modlab::web {

class MessageBoxPicture {
  public:
    // `type` is MessageBoxA's: MB_OK, MB_OKCANCEL or MB_RETRYCANCEL pick the buttons.
    MessageBoxPicture(const std::string& text, unsigned type);

    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the box into a surface of width() x height().
    void draw(gdi::Surface& surface) const;

    // The answer a key gives (0: none, the box stays). ENTER and the space bar press the focused button,
    // ESCAPE answers IDCANCEL where there is a Cancel button; Tab and the arrows move the focus.
    int keyDown(int virtualKey, bool shift);
    // The answer of a left click at (x, y) in the box (0: not on a button).
    int click(int x, int y) const;

  private:
    struct Button {
        int answer;
        const char* label;
        int left, top, right, bottom;
    };

    std::vector<std::string> lines_;
    std::vector<Button> buttons_;
    std::size_t focused_ = 0;
    int width_ = 0;
    int height_ = 0;
    int lineHeight_ = 0;
};

}  // namespace modlab::web
