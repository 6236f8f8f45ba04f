// The browser's message box: layout, pixels and the meaning of keys and clicks. The proportions follow a
// desktop message box: a white text area with generous margins, then a grey strip with 75 x 23 buttons
// at the right, the first one the default.
#include "message_box.h"

#include <algorithm>

#include "gdi/control_drawing.h"
#include "gdi/font.h"
#include "win32.h"

namespace modlab::web {

namespace {

constexpr int margin = 24;
constexpr int buttonWidth = 75;
constexpr int buttonHeight = 23;
constexpr int buttonGap = 8;
constexpr int stripPadding = 11;
constexpr int minimumTextWidth = 200;
constexpr gdi::Color textAreaColor = 0xFFFFFF;

// The constructor measures with this font and draw paints with it, so changing it in one place
// keeps text and box size in step.
const gdi::Font& boxFont() {
    return *gdi::Font::systemFont();
}

// Starts with one empty line, so an empty text still gives one line and a trailing newline adds a
// blank one. Carriage returns are dropped wherever they stand: "a\r\nb" gives "a" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

MessageBoxPicture::MessageBoxPicture(const std::string& text, unsigned type) : lines_(splitLines(text)) {
    // Only the low four bits choose the buttons; icon and default-button flags lie above them and
    // change nothing here.
    constexpr unsigned buttonsMask = 0x0F;
    switch (type & buttonsMask) {
        case MB_RETRYCANCEL:
            buttons_ = {{IDRETRY, "Retry", 0, 0, 0, 0}, {IDCANCEL, "Cancel", 0, 0, 0, 0}};
            break;
        case MB_OKCANCEL:
            buttons_ = {{IDOK, "OK", 0, 0, 0, 0}, {IDCANCEL, "Cancel", 0, 0, 0, 0}};
            break;
        // MB_OK and every button set not listed above get a single OK. The list is therefore never
        // empty, which keyDown needs for its index and its remainder.
        default:
            buttons_ = {{IDOK, "OK", 0, 0, 0, 0}};
            break;
    }
    const gdi::Font& font = boxFont();
    lineHeight_ = font.metrics().height;
    int textWidth = minimumTextWidth;
    for (const std::string& line : lines_) {
        textWidth = std::max(textWidth, font.textWidth(line));
    }
    // The last button has no gap after it: two buttons take 2 * 83 - 8 = 158 pixels, one takes 75.
    const int buttonsWidth = static_cast<int>(buttons_.size()) * (buttonWidth + buttonGap) - buttonGap;
    width_ = std::max(textWidth, buttonsWidth) + 2 * margin;
    const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
    height_ = margin + textHeight + margin + buttonHeight + 2 * stripPadding;
    // Buttons are placed from the right edge leftwards while the list stays in reading order,
    // which is also the focus order. In a box 248 wide, Cancel spans 162 to 237 and the button
    // before it 79 to 154.
    int right = width_ - stripPadding;
    const int top = height_ - stripPadding - buttonHeight;
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        *it = Button{it->answer, it->label, right - buttonWidth, top, right, top + buttonHeight};
        right -= buttonWidth + buttonGap;
    }
}

void MessageBoxPicture::draw(gdi::Surface& surface) const {
    using namespace gdi;
    namespace colors = controlColors;
    const gdi::Font& font = boxFont();
    // Must match the constructor's height sum: the strip is 23 + 2 * 11 = 45 pixels high, and the
    // buttons were placed inside it.
    const int stripTop = height_ - buttonHeight - 2 * stripPadding;
    fillRect(surface, 0, 0, width_, stripTop, textAreaColor);
    fillRect(surface, 0, stripTop, width_, height_, colors::face);
    int y = margin;
    for (const std::string& line : lines_) {
        font.drawText(surface, margin, y, line, colors::text, textAreaColor);
        y += lineHeight_;
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = buttons_[i];
        const bool focused = i == focused_;
        fillRect(surface, b.left, b.top, b.right, b.bottom, colors::buttonFace);
        drawFrame(surface, b.left, b.top, b.right, b.bottom,
                  focused ? colors::defaultButtonBorder : colors::buttonBorder);
        const int labelWidth = font.textWidth(b.label);
        font.drawText(surface, (b.left + b.right - labelWidth) / 2,
                      (b.top + b.bottom - font.metrics().height) / 2, b.label, colors::text,
                      colors::buttonFace);
        if (focused) {
            drawFrame(surface, b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, colors::defaultButtonBorder);
            drawFocusMark(surface, b.left + 3, b.top + 3, b.right - 3, b.bottom - 3, colors::text);
        }
    }
}

int MessageBoxPicture::keyDown(int virtualKey, bool shift) {
    const std::size_t count = buttons_.size();
    switch (virtualKey) {
        case VK_RETURN:
        case VK_SPACE:
            return buttons_[focused_].answer;
        // With only an OK button the search finds nothing and the box stays open.
        case VK_ESCAPE:
            for (const Button& b : buttons_) {
                if (b.answer == IDCANCEL) {
                    return IDCANCEL;
                }
            }
            return 0;
        case VK_TAB:
            // Adding count before subtracting 1 keeps the unsigned index from wrapping below zero:
            // from button 0 of 2, (0 + 2 - 1) % 2 gives 1. A lone button keeps the focus.
            focused_ = shift ? (focused_ + count - 1) % count : (focused_ + 1) % count;
            return 0;
        case VK_LEFT:
        case VK_UP:
            focused_ = (focused_ + count - 1) % count;
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            focused_ = (focused_ + 1) % count;
            return 0;
        default:
            return 0;
    }
}

int MessageBoxPicture::click(int x, int y) const {
    for (const Button& b : buttons_) {
        // The right and bottom edges lie outside, so a button at 162 to 237 takes x from 162 to
        // 236. A click answers at once and leaves the focus where it was.
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
            return b.answer;
        }
    }
    return 0;
}

}  // namespace modlab::web
