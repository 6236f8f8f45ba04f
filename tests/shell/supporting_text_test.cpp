// Each program's supporting text in the shell's dialog, built into the tests of every program (see
// modlab_add_supporting_text_test): the form the edit control needs whatever the wording, and the
// program's key opening template 101 with exactly that text in its edit control and the focus on OK, and
// only once when a second press waits behind the first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/headless/headless.h"
#include "gdi/text/utf8.h"
#include "controller.h"
#include "program_run.h"
#include "user/dialog/controls.h"
#include "user/dialog/dialog_template.h"
#include "user/dialog/edit_model.h"
#include "user/window.h"

namespace {

// Line breaks only as CR LF pairs, tabs only where they indent a line, and otherwise printable
// characters in well-formed UTF-8.
testing::AssertionResult hasOnlyDialogCharacters(const std::string& text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); i += length) {
        const auto character = modlab::gdi::text::firstCharacter(std::string_view(text).substr(i));
        length = character.length;
        const char32_t c = character.codePoint;
        const bool startsLine = i == 0 || text[i - 1] == '\n';
        bool fits = character.valid && c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
        if (c == '\r') {
            fits = i + 1 < text.size() && text[i + 1] == '\n';
        } else if (c == '\n') {
            fits = i > 0 && text[i - 1] == '\r';
        } else if (c == '\t') {
            fits = startsLine || text[i - 1] == '\t';
        }
        if (!fits) {
            return testing::AssertionFailure() << "character " << static_cast<int>(c) << " at " << i
                                               << " in \"" << text.substr(i, 40) << "\"";
        }
    }
    return testing::AssertionSuccess();
}

// The English text as the dialog shows it: the paragraphs one after the other, each line feed as CR LF.
std::string englishSupportingText() {
    std::string text;
    for (int i = 0; i < supportingTextParagraphs; ++i) {
        for (const char* c = supportingText[i]; *c != '\0'; ++c) {
            if (*c == '\n') {
                text += '\r';
            }
            text += *c;
        }
    }
    return text;
}

TEST(SUPPORTING_TEXT_SUITE, HasTheFormTheEditControlNeeds) {
    const std::string text = englishSupportingText();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(hasOnlyDialogCharacters(text));
    // Paragraphs are parted by one empty line; the text never opens with a break.
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.compare(0, 2, "\r\n"), 0);
    const bool endsWithEmptyLine = text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0;
    const bool endsWithBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    if (SUPPORTING_TEXT_ENDS_WITH_EMPTY_LINE) {
        EXPECT_TRUE(endsWithEmptyLine);
    } else {
        EXPECT_FALSE(endsWithBreak);
    }
}

TEST(SUPPORTING_TEXT_SUITE, ItsKeyShowsItInTheEditControlOfTemplate101) {
    const modlab::dialog::DialogTemplate* dialogTemplate = modlab::dialog::findDialogTemplate(101);
    ASSERT_NE(dialogTemplate, nullptr);
    int edits = 0;
    for (const modlab::dialog::ControlTemplate& control : dialogTemplate->controls) {
        if (control.className == "EDIT") {
            ++edits;
            EXPECT_EQ(control.id, supportingTextEditId);
        }
    }
    EXPECT_EQ(edits, 1);

    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, SUPPORTING_TEXT_KEY);
    host.at(200, [] {
        const HWND dialog = modlab::user::activeDialog();
        ASSERT_NE(dialog, (HWND)NULL);
        const modlab::dialog::EditModel* edit =
            modlab::dialog::editModelOf(GetDlgItem(dialog, supportingTextEditId));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), englishSupportingText());
        EXPECT_EQ(modlab::user::windowTable().focus, GetDlgItem(dialog, IDOK));
    });
    // ENTER presses OK, the default button, and only OK closes the dialog.
    host.pressKey(300, VK_RETURN);
    host.at(400, [] { EXPECT_EQ(modlab::user::activeDialog(), (HWND)NULL); });
    // The animated programs' timer never lets the script run dry.
    host.requestClose(500);
    EXPECT_EQ(runProgram(), 0);
}

// Two presses of the key that reach the window layer before the program takes the first (auto-repeat
// on a slow machine): the first opens the dialog, which has the keyboard when the second is taken, so
// the second goes to the dialog and opens nothing; once OK closes the dialog no other one follows.
TEST(SUPPORTING_TEXT_SUITE, ASecondPressWaitingBehindTheFirstGoesToTheDialog) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.keyDown(100, SUPPORTING_TEXT_KEY);
    host.keyDown(100, SUPPORTING_TEXT_KEY, true);
    host.keyUp(100, SUPPORTING_TEXT_KEY);
    host.at(200, [&host] {
        ASSERT_NE(modlab::user::activeDialog(), (HWND)NULL);
        EXPECT_EQ(host.windowsCreated(), 2);  // the main window and one dialog
    });
    host.pressKey(300, VK_RETURN);
    host.at(400, [&host] {
        EXPECT_EQ(modlab::user::activeDialog(), (HWND)NULL);
        EXPECT_EQ(host.windowsCreated(), 2);
    });
    // Unlike a close request this ends the program even behind a dialog left open.
    host.requestQuit(500);
    EXPECT_EQ(runProgram(), 0);
}

// The desktop's environment chooses the language at the first text the program looks up: the window's
// title, the dialog's caption, its OK and every paragraph of its text are then the pseudo-language's.
TEST(SUPPORTING_TEXT_SUITE, TheEnvironmentsLanguageReachesTheTitleAndEveryWordOfTheDialog) {
    setenv("LC_ALL", "en_XA.UTF-8", 1);
    auto& host = modlab::headless::installHeadlessBackend();
    host.pressKey(100, SUPPORTING_TEXT_KEY);
    host.at(200, [] {
        const auto translated = [](HWND window) {
            char text[256] = "";
            GetWindowTextA(window, text, sizeof text);
            return text[0] == '[';
        };
        EXPECT_TRUE(translated(programWindow()));
        const HWND dialog = modlab::user::activeDialog();
        ASSERT_NE(dialog, (HWND)NULL);
        EXPECT_TRUE(translated(dialog));
        EXPECT_TRUE(translated(GetDlgItem(dialog, IDOK)));
        const modlab::dialog::EditModel* edit =
            modlab::dialog::editModelOf(GetDlgItem(dialog, supportingTextEditId));
        ASSERT_NE(edit, nullptr);
        const std::string text = edit->text();
        // Each paragraph translated, in brackets, its empty line after it kept as CR LF.
        std::size_t paragraphs = 0;
        for (std::size_t at = 0; at < text.size(); ++paragraphs) {
            EXPECT_EQ(text[at], '[') << "paragraph " << paragraphs;
            const std::size_t end = text.find("]\r\n\r\n", at);
            at = end == std::string::npos ? text.size() : end + 5;
        }
        EXPECT_EQ(paragraphs, static_cast<std::size_t>(supportingTextParagraphs));
    });
    host.pressKey(300, VK_RETURN);
    host.requestClose(500);
    EXPECT_EQ(runProgram(), 0);
}

}  // namespace
