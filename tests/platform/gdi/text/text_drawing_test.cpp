// Drawing text on a surface: UTF-8 characters beyond ASCII, malformed bytes and a count that cuts a
// character, Chinese and Japanese from the fallback face, opaque cells, anti-aliasing between the two
// colours, and clipping at and far beyond the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gdi/font.h"

using namespace modlab::gdi;

namespace {

// Draws strings directly with Font::drawText on in-memory surfaces and judges the resulting
// pixels, with no device context involved. Expected pictures are not stored: a test either checks
// each pixel against a rule, such as lying between the two text colours, or draws a second surface
// that must come out equal. The surfaces start out filled with the backdrop, so a pixel that still
// has that value counts as untouched.
constexpr Color red = 0x0000FF;
constexpr Color white = 0xFFFFFF;
// It is also no blend of any colour pair used below: red on white keeps the low byte at 0xFF, for
// example, while here it is 0x78. A pixel skipped inside a cell therefore fails isBlendOf().
constexpr Color backdrop = 0x3C5A78;  // neither colour of the text, so untouched pixels show

std::shared_ptr<const Font> arialBold(LONG height) {
    LOGFONTA description{};
    // The weight stays zero, so only the face name asks for bold.
    description.lfHeight = height;
    std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", "Arial Bold");
    return Font::create(description);
}

// The pixels of one string drawn at (2, 2) on a backdrop just large enough.
std::vector<Color> picture(const Font& font, std::string_view text) {
    // The extra 4 leaves a 2-pixel border on each side of the cells. Strings of different widths
    // give vectors of different lengths, which compare unequal before any pixel is looked at.
    Surface surface(font.textWidth(text) + 4, font.metrics().height + 4, backdrop);
    font.drawText(surface, 2, 2, text, red, white);
    return surface.pixels();
}

// Whether every channel of the pixel lies between those of the two colours.
bool isBlendOf(Color pixel, Color foreground, Color background) {
    // Shifts 0, 8 and 16 cover the three colour bytes. Between red and white, 0x8080FF passes, but
    // 0x808080 fails because its low byte 0x80 is below 0xFF in both colours.
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const auto channel = [shift](Color c) { return (c >> shift) & 0xFF; };
        if (channel(pixel) < std::min(channel(foreground), channel(background)) ||
            channel(pixel) > std::max(channel(foreground), channel(background))) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(TextDrawing, Utf8CharactersRenderAsThemselves) {
    const auto font = arialBold(30);
    const std::vector<Color> defaultGlyph = picture(*font, "\xFF");
    struct Case {
        const char* character;
        const char* lookalike;
    };
    const Case cases[] = {{"\xC3\xA9", "e"}, {"\xC3\x98", "O"},     {"\xC3\x9F", "B"},     {"\xC2\xB0", "o"},
                          {"\xC2\xA9", "C"}, {"\xE2\x82\xAC", "C"}, {"\xE2\x84\xA2", "T"}, {"\xD0\x96", "X"},
                          {"\xD0\xAF", "R"}, {"\xC5\x93", "oe"},    {"\xC3\xA3", "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const std::vector<Color> glyph = picture(*font, c.character);
        EXPECT_NE(glyph, picture(*font, c.lookalike));
        EXPECT_NE(glyph, defaultGlyph);
        EXPECT_NE(std::count(glyph.begin(), glyph.end(), red), 0) << "no solid ink";
    }
}

// Each malformed sequence is one default glyph, whatever its bytes; a count that ends inside a character
// cuts it there, and nothing past the count is read (the buffer ends at the count).
TEST(TextDrawing, MalformedBytesShowTheDefaultGlyph) {
    const auto font = arialBold(24);
    const int defaultWidth = font->textWidth("\xFF");
    ASSERT_GT(defaultWidth, 0);
    const std::vector<Color> defaultGlyph = picture(*font, "\xFF");
    for (const std::string bytes : {"\x80", "\xC0\x80", "\xE4\xB8", "\xF0\x9F\x98", "\xED\xA0"}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const auto buffer = std::make_unique<char[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), buffer.get());
        const std::string_view counted(buffer.get(), bytes.size());
        const int malformedCount = bytes == "\xC0\x80" || bytes == "\xED\xA0" ? 2 : 1;
        EXPECT_EQ(font->textWidth(counted), malformedCount * defaultWidth);
        if (malformedCount == 1) {
            EXPECT_EQ(picture(*font, counted), defaultGlyph);
        }
    }
    // The character the count cuts off is malformed; the ones before it are whole.
    const std::string chinese = "a\xE4\xB8\xAD";
    EXPECT_EQ(font->textWidth(std::string_view(chinese).substr(0, 3)), font->textWidth("a") + defaultWidth);
}

// Chinese and Japanese characters, which the Latin face lacks, come from a face that holds them (Noto Sans
// CJK through fontconfig), at the same size on the same baseline; the text stays within its cells.
TEST(TextDrawing, CjkCharactersComeFromTheFallbackFace) {
    const auto font = arialBold(24);
    const int defaultWidth = font->textWidth("\xFF");
    const int em = font->metrics().height * 3 / 4;
    const std::string chinese = "\xE8\xB0\x83\xE5\x88\xB6";               // 调制
    const std::string japanese = "\xE5\xA4\x89\xE8\xAA\xBF\xE3\x81\xA8";  // 変調と
    for (const std::string& text : {chinese, japanese}) {
        SCOPED_TRACE(text);
        const std::vector<Color> drawn = picture(*font, text);
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), red), 20) << "no solid ink";
        const std::size_t characters = text.size() / 3;
        EXPECT_NE(font->textWidth(text), static_cast<int>(characters) * defaultWidth);
        // Square characters about one em wide each.
        EXPECT_GE(font->textWidth(text), static_cast<int>(characters) * em * 4 / 5);
        EXPECT_LE(font->textWidth(text), static_cast<int>(characters) * em * 3 / 2);
        for (std::size_t k = 0; k < characters; ++k) {
            EXPECT_NE(picture(*font, text.substr(3 * k, 3)), picture(*font, "\xFF")) << "character " << k;
        }
    }
    // Latin text around them keeps the Latin face: "AM" beside the characters is the "AM" drawn alone.
    const std::string mixed = "AM" + chinese;
    EXPECT_EQ(font->textWidth(mixed), font->textWidth("AM") + font->textWidth(chinese));
}

// A vector figure names the face of each part of a run: none where the run's face draws it all, and the
// fallback face from the first character it draws, back to the run's face after it.
TEST(TextDrawing, FaceSpansNameTheFallbackFaceWhereItDraws) {
    const auto font = arialBold(24);
    EXPECT_TRUE(font->faceSpans("Phase Modulation \xC3\x98 \xC2\xA9").empty());
    const std::string text = "AM \xE8\xB0\x83\xE5\x88\xB6 %";  // "AM 调制 %"
    const std::vector<TextFaceSpan> spans = font->faceSpans(text);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].start, 0u);
    EXPECT_EQ(spans[0].face, font->face());
    EXPECT_EQ(spans[1].start, 3u);
    EXPECT_NE(spans[1].face->family, font->face()->family);
    EXPECT_NE(spans[1].face->file, font->face()->file);
    EXPECT_EQ(spans[1].face->emPixels, font->face()->emPixels);
    EXPECT_EQ(spans[2].start, 9u);
    EXPECT_EQ(spans[2].face, font->face());
}

// Where the fallback faces draw a Han character in each language's own forms, the language of the texts
// picks the form: Chinese from Noto Sans CJK SC, Japanese from JP.
TEST(TextDrawing, TheTextLanguageChoosesTheHanForms) {
    const std::string bone = "\xE9\xAA\xA8";  // 骨, drawn differently in Chinese and Japanese
    setTextLanguage("zh-CN");
    const std::vector<Color> chinese = picture(*arialBold(40), bone);
    setTextLanguage("ja");
    const std::vector<Color> japanese = picture(*arialBold(40), bone);
    setTextLanguage("");
    EXPECT_NE(chinese, japanese);
    EXPECT_GT(std::count(chinese.begin(), chinese.end(), red), 20);
    EXPECT_GT(std::count(japanese.begin(), japanese.end(), red), 20);
}

TEST(TextDrawing, CellsAreOpaqueAndNothingOutsideThemIsTouched) {
    const auto font = arialBold(17);
    const std::string text = "Press F2 for supporting text";
    const int left = 7;
    const int top = 5;
    // Right and bottom are exclusive, matching the < tests in the pixel loop.
    const int right = left + font->textWidth(text);
    const int bottom = top + font->metrics().height;
    struct Colors {
        Color foreground, background;
    };
    // One font drawn in several colour pairs in turn: each call uses its own colours.
    for (const Colors colors : {Colors{red, white}, Colors{0x000000, 0x00FF00}, Colors{0xFF00FF, 0x000000}}) {
        SCOPED_TRACE(colors.foreground);
        Surface surface(300, 40, backdrop);
        font->drawText(surface, left, top, text, colors.foreground, colors.background);
        int ink = 0;
        int paper = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const Color pixel = surface.pixel(x, y);
                if (x >= left && x < right && y >= top && y < bottom) {
                    // An ASSERT ends the test at the first bad pixel instead of reporting up to
                    // 300 * 40 = 12,000 of them.
                    ASSERT_TRUE(isBlendOf(pixel, colors.foreground, colors.background))
                        << x << "," << y << ": " << std::hex << pixel;
                    // Each comparison adds 0 or 1; blended pixels count as neither ink nor paper.
                    ink += pixel == colors.foreground;
                    paper += pixel == colors.background;
                } else {
                    ASSERT_EQ(pixel, backdrop) << x << "," << y;
                }
            }
        }
        EXPECT_GT(ink, 50);
        EXPECT_GT(paper, ink);
    }
}

TEST(TextDrawing, WidthIsTheSumOfTheCharacterAdvances) {
    const auto font = arialBold(22);
    const std::vector<std::string> characters = {
        "C",        "C",        "D",        "F",        " ",        "1",           "2",
        ".",        "5",        " ",        "d",        "B",        " ",           "\xC3\xA9",
        "\xC3\x98", "\xC3\x9F", "\xC2\xB0", "\xC2\xA9", "\xD0\x96", "\xE4\xB8\xAD"};
    std::string text;
    int sum = 0;
    for (const std::string& c : characters) {
        text += c;
        sum += font->textWidth(c);
    }
    EXPECT_EQ(font->textWidth(text), sum);
}

TEST(TextDrawing, AReadoutRewrittenInPlaceCoversItsOldValue) {
    const auto font = arialBold(15);
    // The comparison below relies on this: a narrower new value would leave the right end of the
    // old one standing.
    ASSERT_EQ(font->textWidth("88.88"), font->textWidth("11.11"));  // digits share one width
    Surface rewritten(80, 20, backdrop);
    font->drawText(rewritten, 3, 1, "88.88", red, white);
    font->drawText(rewritten, 3, 1, "11.11", red, white);
    Surface fresh(80, 20, backdrop);
    // Equality also requires edge pixels to blend towards the background passed in, not towards
    // what the surface already held.
    font->drawText(fresh, 3, 1, "11.11", red, white);
    EXPECT_EQ(rewritten.pixels(), fresh.pixels());
}

TEST(TextDrawing, ClippedTextShowsExactlyTheVisiblePartOfTheWholeString) {
    const auto font = arialBold(20);
    const std::string text = "Modulation";
    const int width = font->textWidth(text);
    const int height = font->metrics().height;
    // The margin keeps every lookup below inside the whole picture: wholeX runs from 100 - 60 = 40
    // up to width + 159, below its width of width + 200.
    constexpr int margin = 100;
    Surface whole(width + 2 * margin, height + 2 * margin, backdrop);
    font->drawText(whole, margin, margin, text, red, white);

    constexpr int surfaceWidth = 60;
    constexpr int surfaceHeight = 15;
    struct Case {
        int left, top;
    };
    // The cases cut the text at each edge and also place it just outside. For example, -width + 3
    // leaves three columns visible, while -width leaves none.
    const Case cases[] = {
        {-7, -5},           {surfaceWidth - 10, surfaceHeight - 4},
        {-width + 3, 0},    {0, -height + 2},
        {-width, 0},        {surfaceWidth, 0},
        {0, surfaceHeight}, {0, -height},
        {-40, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        Surface clipped(surfaceWidth, surfaceHeight, backdrop);
        font->drawText(clipped, c.left, c.top, text, red, white);
        for (int y = 0; y < surfaceHeight; ++y) {
            for (int x = 0; x < surfaceWidth; ++x) {
                // Maps a clipped pixel to the same spot of the text in the whole picture: with
                // left = -7, column 0 shows text column 7, which is at 107 there.
                const int wholeX = x - c.left + margin;
                const int wholeY = y - c.top + margin;
                const Color expected =
                    whole.contains(wholeX, wholeY) ? whole.pixel(wholeX, wholeY) : backdrop;
                ASSERT_EQ(clipped.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(TextDrawing, FarOffPositionsAndEmptySurfacesAreHarmless) {
    const auto font = arialBold(50);
    const std::string longText(10'000, 'W');
    struct Case {
        int left, top;
    };
    // Adding the text's width to INT_MAX does not fit in an int, so clipping must not rely on that
    // sum. At -1'000'000'000 the sum fits, but the text still ends far left of the surface.
    const Case cases[] = {
        {INT_MIN, 0},       {INT_MAX, 0},        {0, INT_MIN}, {0, INT_MAX}, {INT_MAX - 5, INT_MAX - 5},
        {INT_MIN, INT_MIN}, {-1'000'000'000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        Surface surface(100, 60, backdrop);
        font->drawText(surface, c.left, c.top, longText, red, white);
        EXPECT_EQ(std::count(surface.pixels().begin(), surface.pixels().end(), backdrop), 100 * 60);
    }
    // There are no pixels to compare here; the test passes if both calls simply return.
    Surface empty(0, 0);
    font->drawText(empty, 0, 0, longText, red, white);
    font->drawText(empty, -5, -5, "x", red, white);
}

TEST(TextDrawing, EmptyAndLongStrings) {
    const auto font = arialBold(12);
    Surface surface(200, 30, backdrop);
    font->drawText(surface, 10, 10, "", red, white);
    EXPECT_EQ(font->textWidth(""), 0);
    // The surface is used again below, and comparing it with a new reference is only fair if the
    // empty string left it untouched.
    EXPECT_EQ(std::count(surface.pixels().begin(), surface.pixels().end(), backdrop), 200 * 30);

    const std::string longText(10'000, 'x');
    EXPECT_EQ(font->textWidth(longText), 10'000 * font->textWidth("x"));
    // Drawn from far left so that its end lands on the surface: the end matches a short string's end.
    const int shortWidth = font->textWidth("xxxxxxxxxxxxxxxxxxxx");
    // Both strings end at x = 50. The twenty characters of the short one must span at least 50
    // pixels, or the reference would show backdrop at the left where the long text has cells.
    font->drawText(surface, 50 - font->textWidth(longText), 0, longText, red, white);
    Surface reference(200, 30, backdrop);
    font->drawText(reference, 50 - shortWidth, 0, "xxxxxxxxxxxxxxxxxxxx", red, white);
    EXPECT_EQ(surface.pixels(), reference.pixels());
}
