// The vector figures against the PNG of the same state: each SVG rasterised by librsvg (rsvg-convert) and
// each PDF by poppler (pdftoppm) at one pixel a point must draw the PNG's line art outside its texts,
// within a pixel, and draw no line art the PNG lacks (an erased figure left in); every text of --texts
// must be there as text (the SVG's <text>, pdftotext); and the same command must give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture_run.h"

namespace {

using capturetest::readBytes;
using capturetest::readPng;
using capturetest::runCapture;
using capturetest::runCommand;
using capturetest::ScratchFolder;
using capturetest::Surface;
using modlab::gdi::Color;

struct TextEntry {
    std::string text;  // UTF-8
    int x = 0, y = 0, width = 0, height = 0;
};

// The texts of a --texts file: one object a line, as the capture tool writes them.
std::vector<TextEntry> readTexts(const std::string& json) {
    std::vector<TextEntry> texts;
    std::size_t at = 0;
    while ((at = json.find("{\"text\": \"", at)) != std::string::npos) {
        TextEntry entry;
        std::size_t i = at + 10;
        for (; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] == '\\' && i + 1 < json.size()) {
                ++i;
                if (json[i] == 'u') {
                    entry.text += "\xEF\xBF\xBD";  // control characters do not occur in the programs' texts
                    i += 4;
                    continue;
                }
            }
            entry.text += json[i];
        }
        const std::size_t x = json.find("\"x\": ", i);
        std::sscanf(json.c_str() + x, "\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d", &entry.x,
                    &entry.y, &entry.width, &entry.height);
        texts.push_back(entry);
        at = i;
    }
    return texts;
}

int channelDistance(Color a, Color b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

Color commonestColor(const Surface& picture) {
    std::vector<Color> sorted = picture.pixels();
    std::sort(sorted.begin(), sorted.end());
    Color best = 0;
    std::size_t bestRun = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) {
            ++j;
        }
        if (j - i > bestRun) {
            bestRun = j - i;
            best = sorted[i];
        }
        i = j;
    }
    return best;
}

// The share of `from`'s line art (pixels far from the background, outside the texts' boxes grown by a
// pixel, and along the line by a twenty-fifth of its length) that `in` draws within one pixel: in a close
// colour, or with any colour apart from the background where `anyColour` (the edges a rasteriser smooths take
// colours between pen and background).
double matchedShare(const Surface& from, const Surface& in, const std::vector<TextEntry>& texts,
                    bool anyColour) {
    const Color background = commonestColor(from);
    std::vector<bool> textArea(from.pixels().size(), false);
    for (const TextEntry& text : texts) {
        // A rasteriser draws the glyphs unhinted, with the face's own shapes and spacing, whose ink can
        // reach a few pixels past the hinted glyphs of the screen along a long run.
        const int spread = 1 + text.width / 25;
        for (int y = std::max(text.y - 1, 0); y < std::min(text.y + text.height + 1, from.height()); ++y) {
            for (int x = std::max(text.x - spread, 0);
                 x < std::min(text.x + text.width + spread, from.width()); ++x) {
                textArea[static_cast<std::size_t>(y) * from.width() + x] = true;
            }
        }
    }
    long lineArt = 0, matched = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            const Color color = from.pixel(x, y);
            if (textArea[static_cast<std::size_t>(y) * from.width() + x] ||
                channelDistance(color, background) < 128) {
                continue;
            }
            ++lineArt;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    if (in.contains(x + dx, y + dy)) {
                        const Color there = in.pixel(x + dx, y + dy);
                        found = anyColour ? channelDistance(there, background) >= 48
                                          : channelDistance(there, color) < 96;
                    }
                }
            }
            matched += found ? 1 : 0;
        }
    }
    return lineArt == 0 ? 1.0 : static_cast<double>(matched) / static_cast<double>(lineArt);
}

// Whitespace is left out: pdftotext lays words out by their places, not by the strings drawn.
std::string withoutSpaces(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\t' && c != '\f') {
            out += c;
        }
    }
    return out;
}

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

struct State {
    const char* name;
    const char* program;
    const char* script;
};

// Every program still, mid-animation (phasors turning, a sweep running, the carrier being drawn) and
// with its supporting-text dialog open over the window.
const State states[] = {
    {"phase_modulation_still", "phase-modulation", "Up*20"},
    {"phase_modulation_turning", "phase-modulation", "Up*10 Enter wait 1.3s"},
    {"phase_modulation_dialog", "phase-modulation", "Up*10 Enter wait 1s F2"},
    {"ccdf_still", "ccdf", "Down*5 Up*44"},
    {"ccdf_full_trace", "ccdf", "Up*60"},
    {"ccdf_dialog", "ccdf", "Up*3 F2"},
    {"am_still", "amplitude-modulation", "Down*4"},
    {"am_sweep", "amplitude-modulation", "Down*4 Enter wait 1s"},
    {"am_dialog", "amplitude-modulation", "Enter wait 2s F2"},
    {"am_long_still", "amplitude-modulation-long", "Enter"},
    {"am_long_sweep", "amplitude-modulation-long", "wait 8s"},
    {"am_long_dialog", "amplitude-modulation-long", "wait 3s F2"},
    {"fm_still", "angle-modulation", "Enter"},
    {"fm_traces", "angle-modulation", "wait 2s"},
    {"fm_dialog", "angle-modulation", "wait 4s F3"},
    {"fm_b_still", "angle-modulation-b", "Enter"},
    {"fm_b_traces", "angle-modulation-b", "Enter wait 3s"},
    {"fm_b_dialog", "angle-modulation-b", "Enter wait 6s F3"},
};

class VectorFigureTest : public ::testing::TestWithParam<State> {};

TEST_P(VectorFigureTest, DrawsThePngsLineArtAndTexts) {
    const State& state = GetParam();
    ScratchFolder folder;
    const std::string png = folder.path("still.png"), svg = folder.path("still.svg"),
                      pdf = folder.path("still.pdf");
    const std::string texts = folder.path("texts.json");
    ASSERT_EQ(runCapture({state.program, "-o", png, "--texts", texts, "--script", state.script}).exitStatus,
              0);
    ASSERT_EQ(runCapture({state.program, "-o", svg, "--script", state.script}).exitStatus, 0);
    ASSERT_EQ(runCapture({state.program, "-o", pdf, "--script", state.script}).exitStatus, 0);
    ASSERT_EQ(runCommand(RSVG_CONVERT, {svg, "-o", folder.path("svg.png")}).exitStatus, 0);
    ASSERT_EQ(runCommand(PDFTOPPM, {"-r", "72", "-png", "-singlefile", pdf, folder.path("pdf")}).exitStatus,
              0);
    std::printf("%s: PNG %zu bytes, SVG %zu bytes, PDF %zu bytes\n", state.name, readBytes(png).size(),
                readBytes(svg).size(), readBytes(pdf).size());
    const Surface picture = readPng(png);
    const std::vector<TextEntry> shown = readTexts(readBytes(texts));
    ASSERT_FALSE(shown.empty());
    for (const char* rasterised : {"svg.png", "pdf.png"}) {
        SCOPED_TRACE(rasterised);
        const Surface figure = readPng(folder.path(rasterised));
        ASSERT_EQ(figure.width(), picture.width());
        ASSERT_EQ(figure.height(), picture.height());
        const double drawn = matchedShare(picture, figure, shown, false);
        const double extra = 1.0 - matchedShare(figure, picture, shown, true);
        std::printf("%s %s: PNG line art drawn %.4f, figure line art not in the PNG %.4f\n", state.name,
                    rasterised, drawn, extra);
        EXPECT_GE(drawn, 0.95);
        EXPECT_LE(extra, 0.004);
    }

    const std::string svgText = readBytes(svg);
    const capturetest::CommandResult pdfText = runCommand(PDFTOTEXT, {pdf, "-"});
    ASSERT_EQ(pdfText.exitStatus, 0);
    const std::string searchable = withoutSpaces(pdfText.out);
    for (const TextEntry& text : shown) {
        SCOPED_TRACE(text.text);
        EXPECT_NE(svgText.find(">" + xmlEscaped(text.text) + "</text>"), std::string::npos);
        EXPECT_NE(searchable.find(withoutSpaces(text.text)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(States, VectorFigureTest, ::testing::ValuesIn(states),
                         [](const ::testing::TestParamInfo<State>& param) {
                             return std::string(param.param.name);
                         });

// Characters the texts' face lacks (Chinese, drawn on the screen from a fallback face) are embedded from
// that face, so that the PDF shows them instead of the Latin face's empty boxes, and stay searchable.
TEST(VectorFigureFileTest, PdfDrawsFallbackCharactersFromTheirOwnFace) {
    ScratchFolder folder;
    const std::string pdf = folder.path("ccdf.pdf");
    ASSERT_EQ(runCapture({"ccdf", "--lang", "zh-CN", "-o", pdf, "--script", "Up*5"}).exitStatus, 0);
    const capturetest::CommandResult fonts = runCommand(PDFFONTS, {pdf});
    ASSERT_EQ(fonts.exitStatus, 0);
    EXPECT_NE(fonts.out.find("LiberationSans-Bold"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("CJKsc"), std::string::npos) << fonts.out;
    const capturetest::CommandResult text = runCommand(PDFTOTEXT, {pdf, "-"});
    ASSERT_EQ(text.exitStatus, 0);
    EXPECT_NE(text.out.find("\xE5\x8A\x9F\xE7\x8E\x87-\xE6\x97\xB6\xE9\x97\xB4"),
              std::string::npos)  // 功率-时间
        << text.out;
}

TEST(VectorFigureFileTest, SameCommandGivesSameBytesAndScaleEnlarges) {
    ScratchFolder folder;
    for (const char* name : {"a.svg", "b.svg", "a.pdf", "b.pdf", "large.svg", "large.pdf"}) {
        const std::string scale = std::string(name).rfind("large", 0) == 0 ? "2" : "1";
        ASSERT_EQ(runCapture({"phase-modulation", "-o", folder.path(name), "--scale", scale, "--script",
                              "Up*10 Enter wait 1s F2"})
                      .exitStatus,
                  0);
    }
    EXPECT_EQ(readBytes(folder.path("a.svg")), readBytes(folder.path("b.svg")));
    EXPECT_EQ(readBytes(folder.path("a.pdf")), readBytes(folder.path("b.pdf")));
    EXPECT_NE(
        readBytes(folder.path("large.svg")).find("width=\"1968\" height=\"1322\" viewBox=\"0 0 984 661\""),
        std::string::npos);
    ASSERT_EQ(runCommand(PDFTOPPM,
                         {"-r", "72", "-png", "-singlefile", folder.path("large.pdf"), folder.path("large")})
                  .exitStatus,
              0);
    const Surface large = readPng(folder.path("large.png"));
    EXPECT_EQ(large.width(), 1968);
    EXPECT_EQ(large.height(), 1322);
}

}  // namespace
