// Checks on the angle-modulation picture shared by the tests.
#include "picture_checks.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {
const modlab::gdi::Color white = 0xFFFFFF;
const modlab::gdi::Color red = 0x0000FF;
}  // namespace

int expectedTipX(int width, int position) {
    // The cast cuts toward zero, so the swing is symmetric about the centre: at width 1000,
    // position 90 gives 500 + 99 = 599 and position 270 gives 500 - 99 = 401.
    return width / 2 + static_cast<int>(100 * std::sin(position / 57.3));
}

void expectOneArrowAt(const modlab::gdi::Surface& surface, int tipX, int tipY, int fromX) {
    int shaftPixels = 0;
    int strayPixels = 0;
    int firstStrayX = 0, firstStrayY = 0;
    for (int y = tipY + 2; y <= tipY + 44; ++y) {
        for (int x = fromX; x < surface.width(); ++x) {
            // Rows past the bottom edge are skipped, not read; an arrow cut off there fails the
            // shaft count instead.
            if (!surface.contains(x, y) || surface.pixel(x, y) == white) {
                continue;
            }
            // Barbs reach 7 pixels out and down from the tip, the shaft 40 down; the pen is 2 wide.
            const int reach = y <= tipY + 9 ? 9 : 2;
            if (std::abs(x - tipX) > reach || y > tipY + 41) {
                // The scan goes down row by row, so the position kept is the topmost stray mark,
                // leftmost in its row.
                if (strayPixels++ == 0) {
                    firstStrayX = x;
                    firstStrayY = y;
                }
            } else if (y > tipY + 10) {
                // Counting starts at tipY + 11, below the barbs, so barbs without a shaft cannot
                // pass.
                ++shaftPixels;
            }
        }
    }
    EXPECT_EQ(strayPixels, 0) << "marks beside the arrow at (" << tipX << ", " << tipY << "), the first at ("
                              << firstStrayX << ", " << firstStrayY << ")";
    EXPECT_GE(shaftPixels, 29) << "no arrow shaft below (" << tipX << ", " << tipY << ")";
}

void expectNoArrowBelow(const modlab::gdi::Surface& surface, int tipY, int fromX) {
    int marks = 0;
    for (int y = tipY + 2; y <= tipY + 44; ++y) {
        for (int x = fromX; x < surface.width(); ++x) {
            // Each mark adds 1; contains comes first so that pixel is never asked for a point
            // outside.
            marks += surface.contains(x, y) && surface.pixel(x, y) != white;
        }
    }
    EXPECT_EQ(marks, 0) << "an arrow below row " << tipY;
}

int tracePixelCount(const modlab::gdi::Surface& surface) {
    const int indicatorRow = (3 * surface.height()) / 4;
    int count = 0;
    // At 984 x 661 this covers rows 82 to 474 from x = 246; in very low windows the range is empty
    // and the count 0.
    for (int y = surface.height() / 8; y < indicatorRow - 20; ++y) {
        for (int x = surface.width() / 4; x < surface.width(); ++x) {
            count += surface.pixel(x, y) == red;
        }
    }
    return count;
}
