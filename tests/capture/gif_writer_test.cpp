// The GIF writer on made-up frames, read back through giflib: more colours than a table holds (the most
// frequent kept exactly, every other shown as its nearest kept colour), and still stretches longer than
// one delay can say.
#include "gif_writer.h"

#include <gtest/gtest.h>

#include <map>

#include "capture_run.h"

namespace {

using modlab::gdi::Color;
using modlab::gdi::Surface;

// Sends made-up frames through the GIF writer into a scratch file and decodes them with giflib, so
// the tests judge what a viewer would show. The first frame sets the size, so the list must not be
// empty, and the file is closed before reading because buffered bytes may not have reached it yet.
// One test works out the expected colours by brute force; the other checks how delays merge and
// split.
std::vector<capturetest::GifFrame> writeAndRead(const std::vector<std::pair<Surface, int>>& frames,
                                                int scale) {
    capturetest::ScratchFolder folder;
    const std::string path = folder.path("made.gif");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    modlab::capture::GifWriter writer(file, frames[0].first.width(), frames[0].first.height(), scale);
    for (const auto& [frame, delay] : frames) {
        writer.addFrame(frame, delay);
    }
    EXPECT_TRUE(writer.finish());
    std::fclose(file);
    return capturetest::readGif(path);
}

int distance(Color a, Color b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

TEST(GifWriter, MoreThan256ColoursKeepTheMostFrequentAndShowEveryOtherAsItsNearest) {
    // Row y holds 300 - y pixels of its own colour, the rest white: 301 colours, white the most frequent.
    Surface frame(300, 300, 0xFFFFFF);
    // Rows 256 and up repeat the low byte of rows 0 and up but add 0x80 in the middle byte: row 0
    // gives 0x000000, row 256 gives 0x008000. The high byte stays below 64, so no row is white.
    auto colourOfRow = [](int y) {
        return static_cast<Color>((y % 256) | (y / 256 * 0x80) << 8 | (y * 7 % 64) << 16);
    };
    std::map<Color, int> counts;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300 - y; ++x) {
            frame.pixel(x, y) = colourOfRow(y);
        }
    }
    for (Color c : frame.pixels()) {
        ++counts[c];
    }
    std::vector<std::pair<int, Color>> byCount;
    for (const auto& [colour, count] : counts) {
        // The negated count sorts the most frequent colour first. White has 44850 pixels and row y
        // has 300 - y, so no counts tie: white and rows 0 to 254 are kept, and 45 colours are
        // dropped.
        byCount.emplace_back(-count, colour);
    }
    std::sort(byCount.begin(), byCount.end());
    ASSERT_GT(byCount.size(), 256u);
    std::vector<Color> kept;
    for (std::size_t i = 0; i < 256; ++i) {
        kept.push_back(byCount[i].second);
    }

    const auto frames = writeAndRead({{frame, 10}}, 1);
    ASSERT_EQ(frames.size(), 1u);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const Color original = frame.pixel(x, y);
            Color nearest = kept[0];
            for (Color candidate : kept) {
                if (distance(original, candidate) < distance(original, nearest)) {
                    nearest = candidate;
                }
            }
            ASSERT_EQ(frames[0].picture.pixel(x, y), nearest) << x << "," << y;
        }
    }
}

TEST(GifWriter, EqualFramesMergeAndAStillStretchBeyondOneDelayGoesOnInAnEmptyFrame) {
    Surface first(4, 3, 0x00FF00);
    Surface second = first;
    second.pixel(2, 1) = 0x0000FF;
    // The delays 4 + 4 merge to 8 and 3 + 60000 to 60003. Adding 6000 more would give 66003,
    // beyond the 65535 a GIF delay can hold, so a third frame carries it.
    const auto frames =
        writeAndRead({{first, 4}, {first, 4}, {second, 3}, {second, 60000}, {second, 6000}}, 5);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].delayCentiseconds, 8);
    EXPECT_EQ(frames[1].delayCentiseconds, 60003);
    EXPECT_EQ(frames[2].delayCentiseconds, 6000);
    // At scale 5 the changed pixel (2, 1) covers columns 10 to 14 and rows 5 to 9, so column 14 is
    // its last and column 15 belongs to its neighbour.
    EXPECT_EQ(frames[2].picture.pixel(2 * 5 + 4, 1 * 5), 0x0000FFu);
    EXPECT_EQ(frames[2].picture.pixel(2 * 5 + 5, 1 * 5), 0x00FF00u);
}

}  // namespace
