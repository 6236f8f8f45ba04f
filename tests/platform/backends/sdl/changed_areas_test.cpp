// The desktop's and the browser's search for what changed since the last present: showing only the areas it
// returns must keep the screen equal to the surface, and the areas must stay small for small changes.
#include <gtest/gtest.h>

#include <random>

#include "backends/changed_areas.h"

namespace modlab {
namespace {

// What the screen holds when only the returned areas are copied to it.
void showAreas(const gdi::Surface& surface, const std::vector<ChangedArea>& areas, gdi::Surface& screen) {
    if (screen.width() != surface.width() || screen.height() != surface.height()) {
        screen.resize(surface.width(), surface.height(), 0);
    }
    for (const ChangedArea& area : areas) {
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                screen.pixel(x, y) = surface.pixel(x, y);
            }
        }
    }
}

// With and without mark bits (the browser's canvas wants them), on an odd width.
TEST(ChangedAreas, ShowingOnlyTheAreasKeepsTheScreenEqualToTheSurface) {
    for (const gdi::Color markBits : {gdi::Color{0}, gdi::Color{0xFF000000}}) {
        SCOPED_TRACE(markBits);
        gdi::Surface surface(301, 203);
        gdi::Surface screen;
        ChangedAreas changes(markBits);
        std::mt19937 random(7);
        for (int round = 0; round < 50; ++round) {
            const int edits = static_cast<int>(random() % 40);
            for (int i = 0; i < edits; ++i) {
                const int x = static_cast<int>(random() % 301), y = static_cast<int>(random() % 203);
                surface.pixel(x, y) = random() & 0xFFFFFF;
            }
            showAreas(surface, changes.take(surface), screen);
            ASSERT_EQ(screen.pixels(), surface.pixels()) << "round " << round;
            EXPECT_TRUE(changes.take(surface).empty()) << "what was taken counts as shown";
        }
    }
}

TEST(ChangedAreas, EachBandGivesTheBoundingBoxOfItsChanges) {
    gdi::Surface surface(100, 64);
    ChangedAreas changes;
    ASSERT_EQ(changes.take(surface), (std::vector<ChangedArea>{{0, 0, 100, 64}}));  // first: everything

    surface.pixel(10, 3) = 0;
    surface.pixel(40, 5) = 0;   // same band of 16 rows
    surface.pixel(70, 50) = 0;  // the fourth band
    EXPECT_EQ(changes.take(surface), (std::vector<ChangedArea>{{10, 3, 31, 3}, {70, 50, 1, 1}}));

    surface.pixel(40, 5) = 0xFFFFFF;  // back to what it was before the last take: a change all the same
    EXPECT_EQ(changes.take(surface), (std::vector<ChangedArea>{{40, 5, 1, 1}}));
}

TEST(ChangedAreas, ANewSizeOrAForgottenScreenGivesTheWholeSurfaceAndAnEmptyOneNothing) {
    gdi::Surface surface(50, 40);
    ChangedAreas changes;
    changes.take(surface);
    surface.resize(60, 40);
    EXPECT_EQ(changes.take(surface), (std::vector<ChangedArea>{{0, 0, 60, 40}}));
    changes.forget();
    EXPECT_EQ(changes.take(surface), (std::vector<ChangedArea>{{0, 0, 60, 40}}));
    surface.resize(0, 0);
    EXPECT_TRUE(changes.take(surface).empty());
    surface.resize(60, 40);
    EXPECT_EQ(changes.take(surface), (std::vector<ChangedArea>{{0, 0, 60, 40}}));
}

// A window enlarged a great deal and made small again, or minimised, keeps no copy of its large size.
TEST(ChangedAreas, TheCopyOfALargerSizeIsGivenBack) {
    gdi::Surface surface(800, 800);
    ChangedAreas changes;
    changes.take(surface);
    surface.resize(70, 50);
    changes.take(surface);
    EXPECT_EQ(changes.shown().capacity(), 70u * 50u);
    surface.resize(0, 0);
    changes.take(surface);
    EXPECT_EQ(changes.shown().capacity(), 0u);
}

TEST(ChangedAreas, MarkBitsAreSetInTheShownCopyAndDoNotCountAsChanges) {
    constexpr gdi::Color opaque = 0xFF000000;
    gdi::Surface surface(20, 20, 0x00332211);
    ChangedAreas changes(opaque);
    changes.take(surface);
    EXPECT_EQ(changes.shown(), std::vector<gdi::Color>(400, 0xFF332211));
    EXPECT_TRUE(changes.take(surface).empty());

    surface.pixel(3, 18) = 0x00CCBBAA;
    EXPECT_EQ(changes.take(surface), (std::vector<ChangedArea>{{3, 18, 1, 1}}));
    EXPECT_EQ(changes.shown()[18 * 20 + 3], 0xFFCCBBAA);
    EXPECT_EQ(changes.shown()[18 * 20 + 4], 0xFF332211);
}

}  // namespace
}  // namespace modlab
