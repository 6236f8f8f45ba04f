// A dialog's controls as the page reads them: a button with its label, a text with its lines (wrapped
// or not, runs at their places) and its scroll, strings as UTF-8 with JSON's escapes.
#include <gtest/gtest.h>

#include "backends/web/dialog_controls_json.h"

namespace modlab::web {
namespace {

TEST(DialogControlsJson, WritesButtonsAndTextsAsThePageReadsThem) {
    DialogControl button;
    button.x = 10;
    button.y = 200;
    button.width = 70;
    button.height = 20;
    button.label = "OK \"now\"";
    DialogControl text;
    text.kind = DialogControl::Kind::ScrolledText;
    text.x = 5;
    text.y = 6;
    text.width = 300;
    text.height = 150;
    text.lineHeight = 15;
    text.firstVisibleLine = 2;
    text.pageLines = 10;
    text.lines = {
        {{{"A wrapped ", 0, 80}}, true}, {{{"caf\xC3\xA9", 40, 70}, {"x", 96, 104}}, false}, {{}, false}};
    EXPECT_EQ(dialogControlsJson({button, text}),
              "{\"controls\": [{\"kind\": \"button\", \"x\": 10, \"y\": 200, \"width\": 70, \"height\": 20, "
              "\"label\": \"OK \\\"now\\\"\"},\n"
              "{\"kind\": \"text\", \"x\": 5, \"y\": 6, \"width\": 300, \"height\": 150, \"lineHeight\": 15, "
              "\"firstLine\": 2, \"pageLines\": 10, \"lines\": ["
              "{\"wrapped\": true, \"runs\": [{\"text\": \"A wrapped \", \"left\": 0, \"right\": 80}]}, "
              "{\"wrapped\": false, \"runs\": [{\"text\": \"caf\xC3\xA9\", \"left\": 40, \"right\": 70}, "
              "{\"text\": \"x\", \"left\": 96, \"right\": 104}]}, "
              "{\"wrapped\": false, \"runs\": []}]}]}\n");
    EXPECT_EQ(dialogControlsJson({}), "{\"controls\": []}\n");
}

}  // namespace
}  // namespace modlab::web
