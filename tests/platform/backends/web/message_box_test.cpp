// The browser's message box: the buttons each kind of box has and where they lie, the answers keys and
// clicks give, and its pixels (text on white, buttons on the grey strip, the focus on the default button).
#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "backends/web/message_box.h"
#include "win32.h"

namespace {

using modlab::web::MessageBoxPicture;

class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { modlab::headless::installHeadlessBackend(); }
};

TEST_F(MessageBoxTest, KeysAnswerAsOnTheDesktop) {
    struct Case {
        unsigned type;
        std::vector<std::pair<int, bool>> keys;  // virtual key, Shift held
        int answer;
    };
    const Case cases[] = {
        {MB_ICONEXCLAMATION | MB_RETRYCANCEL, {{VK_RETURN, false}}, IDRETRY},
        {MB_RETRYCANCEL, {{VK_SPACE, false}}, IDRETRY},
        {MB_RETRYCANCEL, {{VK_ESCAPE, false}}, IDCANCEL},
        {MB_RETRYCANCEL, {{VK_TAB, false}, {VK_RETURN, false}}, IDCANCEL},
        {MB_RETRYCANCEL, {{VK_TAB, false}, {VK_TAB, false}, {VK_RETURN, false}}, IDRETRY},
        {MB_RETRYCANCEL, {{VK_TAB, true}, {VK_RETURN, false}}, IDCANCEL},
        {MB_RETRYCANCEL, {{VK_RIGHT, false}, {VK_LEFT, false}, {VK_RETURN, false}}, IDRETRY},
        {MB_OKCANCEL, {{VK_DOWN, false}, {VK_SPACE, false}}, IDCANCEL},
        {MB_OK, {{VK_ESCAPE, false}, {VK_F1, false}, {VK_RETURN, false}}, IDOK},
    };
    for (const Case& c : cases) {
        MessageBoxPicture box("Too many clocks or timers!", c.type);
        int answer = 0;
        for (const auto& [key, shift] : c.keys) {
            ASSERT_EQ(answer, 0) << "a key before the last one answered";
            answer = box.keyDown(key, shift);
        }
        EXPECT_EQ(answer, c.answer) << "type " << c.type << ", " << c.keys.size() << " keys";
    }
}

TEST_F(MessageBoxTest, ButtonsSitRightAlignedOnTheStripAndAnswerClicks) {
    MessageBoxPicture box("Too many clocks or timers!\nSecond line", MB_RETRYCANCEL);
    modlab::gdi::Surface pixels(box.width(), box.height());
    box.draw(pixels);
    const int y = box.height() - 20;
    // Scan the button row from the right: Cancel first, then Retry.
    std::vector<int> answers;
    for (int x = box.width() - 1; x >= 0; --x) {
        const int answer = box.click(x, y);
        if (answer != 0 && (answers.empty() || answers.back() != answer)) {
            answers.push_back(answer);
        }
    }
    EXPECT_EQ(answers, (std::vector<int>{IDCANCEL, IDRETRY}));
    EXPECT_EQ(box.click(box.width() / 2, 10), 0) << "the text area is no button";
    EXPECT_EQ(box.click(-5, y), 0);
    // The text area is white with dark text; the strip is the dialog grey.
    EXPECT_EQ(pixels.pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(pixels.pixel(2, box.height() - 2), 0xF0F0F0u);
    bool hasText = false;
    for (int x = 0; x < box.width(); ++x) {
        for (int yy = 0; yy < 60 && !hasText; ++yy) {
            hasText = pixels.pixel(x, yy) == 0x000000u;
        }
    }
    EXPECT_TRUE(hasText);
}

TEST_F(MessageBoxTest, GrowsWithItsTextAndDrawsNothingOutside) {
    const MessageBoxPicture shortBox("x", MB_OK);
    const MessageBoxPicture longBox(std::string(200, 'W') + "\n\n\n\n", MB_OK);
    EXPECT_GT(longBox.width(), shortBox.width());
    EXPECT_GT(longBox.height(), shortBox.height());
    // A surface of the wrong size (the window may be given less) is clipped, not overrun.
    modlab::gdi::Surface small(10, 10);
    longBox.draw(small);
    modlab::gdi::Surface empty(0, 0);
    longBox.draw(empty);
}

}  // namespace
