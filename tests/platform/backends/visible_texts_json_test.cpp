// The visible texts as JSON: UTF-8 kept (characters of two, three and four bytes), malformed bytes and
// NUL as U+FFFD, the characters JSON must escape, colours in CSS order, boxes and sizes as kept, and a
// grouped text's group.
#include <gtest/gtest.h>

#include "backends/visible_texts_json.h"

namespace modlab {
namespace {

TEST(VisibleTextsJson, WritesEachTextAsUtf8WithItsBoxColourAndSize) {
    struct Case {
        const char* name;
        std::string drawn;     // UTF-8, or bytes that are not
        const char* expected;  // the JSON string, UTF-8
    };
    const Case cases[] = {
        {"plain ASCII", " Modulation Index = m = 2.40  ", "\" Modulation Index = m = 2.40  \""},
        {"two bytes", "\xC2\xA9 2026 caf\xC3\xA9 \xC3\x98 \xD0\x96",
         "\"\xC2\xA9 2026 caf\xC3\xA9 \xC3\x98 \xD0\x96\""},
        {"three and four bytes", "\xE2\x80\x9C\xE4\xB8\xAD\xE2\x80\x9D \xF0\x9F\x98\x80",
         "\"\xE2\x80\x9C\xE4\xB8\xAD\xE2\x80\x9D \xF0\x9F\x98\x80\""},
        {"malformed bytes, each maximal part one replacement", "a\x81z\xE4\xB8!\xC0\x80",
         "\"a\xEF\xBF\xBDz\xEF\xBF\xBD!\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"NUL", std::string("a\0b", 3),
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"what JSON escapes", "say \"hi\" \\ \t\x01", "\"say \\\"hi\\\" \\\\ \\u0009\\u0001\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdi::VisibleTexts texts;
        texts.drawn(c.drawn, {10, 20, 110, 37}, 0x0000FF, 17);
        EXPECT_EQ(visibleTextsJson(texts, 984, 661),
                  std::string("{\"width\": 984, \"height\": 661, \"texts\": [\n  {\"text\": ") + c.expected +
                      ", \"x\": 10, \"y\": 20, \"width\": 100, \"height\": 17, \"color\": \"#ff0000\", "
                      "\"size\": 17}\n]}\n");
    }
    EXPECT_EQ(visibleTextsJson(gdi::VisibleTexts(), 3, 4), "{\"width\": 3, \"height\": 4, \"texts\": []}\n");

    gdi::VisibleTexts grouped;
    {
        const gdi::VisibleTexts::DrawingGroup group(grouped, {"Spectrum, 10 dB/div \xC2\xB1", false});
        grouped.drawn("Spectrum", {0, 0, 8, 17}, 0, 17);
    }
    EXPECT_EQ(visibleTextsJson(grouped, 8, 17),
              "{\"width\": 8, \"height\": 17, \"texts\": [\n  {\"text\": \"Spectrum\", \"x\": 0, \"y\": 0, "
              "\"width\": 8, \"height\": 17, \"color\": \"#000000\", \"size\": 17, "
              "\"group\": \"Spectrum, 10 dB/div \xC2\xB1\"}\n]}\n");
}

}  // namespace
}  // namespace modlab
