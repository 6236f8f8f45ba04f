// The description of ccdf's picture for a table of states reached by keys on the headless backend, each
// in a process of its own: the criterion and its percentage of time, the readout quoted where it shows,
// one row per criterion plotted on the trace on the screen with the program's own counts, and the counts
// of the first trace that the program is known to give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controller.h"
#include "criterion_marker.h"
#include "described.h"
#include "power_display.h"
#include "shell.h"

namespace {

const char* const criterionDecibels = "Peak criterion (dB above the average power)";
const char* const criterionDivisions = "Peak criterion (divisions above the average line)";
const char* const timeAtOrAbove = "Time at or above the criterion (%)";
const char* const samplesAtOrAbove = "Samples at or above the criterion (of 1001)";

// Every row against the program's own count on the trace on the screen, in criterion order, 0.1 apart
// at most once each; the current criterion's among them.
void expectRowsOfTheTraceOnTheScreen(const PictureDescription& d) {
    for (std::size_t row = 0; row < d.table.rows.size(); ++row) {
        const double criterion = valueOf(d.table, criterionDivisions, row).number;
        const int count = countSamplesAtOrAbove(criterionLevel(clientHeight, criterion));
        EXPECT_EQ(valueOf(d.table, samplesAtOrAbove, row).number, count) << criterion;
        EXPECT_EQ(valueOf(d.table, timeAtOrAbove, row).number, plottedFraction(count) * 100) << criterion;
        EXPECT_EQ(valueOf(d.table, criterionDecibels, row).number, 3 * criterion);
        if (row > 0) {
            EXPECT_NEAR(criterion - valueOf(d.table, criterionDivisions, row - 1).number, 0.1, 1e-9);
        }
    }
    EXPECT_EQ(valueOf(d.quantities, "Points plotted").number, static_cast<double>(d.table.rows.size()));
    EXPECT_EQ(valueOf(d.quantities, "Current peak criterion (divisions above the average line)").number,
              peakCriterion);
}

// The count of the first trace at the criterion of `tenths` tenths of a division.
void expectFirstTraceCount(const PictureDescription& d, int tenths, int count) {
    const std::size_t row = static_cast<std::size_t>(tenths - 5);
    EXPECT_NEAR(valueOf(d.table, criterionDivisions, row).number, tenths / 10.0, 1e-9);
    EXPECT_EQ(valueOf(d.table, samplesAtOrAbove, row).number, count) << tenths;
}

const DescribedState states[] = {
    {"FirstScreen",
     {},
     100,
     [](const PictureDescription& d) {
         expectRowsOfTheTraceOnTheScreen(d);
         ASSERT_EQ(d.table.rows.size(), 1u);
         // The readout at the initial criterion, quoted.
         EXPECT_EQ(valueOf(d.table, timeAtOrAbove).shown, "28.6");
         EXPECT_TRUE(pictureShows("28.6"));
         EXPECT_EQ(valueOf(d.table, samplesAtOrAbove).number, 286);
         EXPECT_EQ(d.summary,
                   "Peak criterion 3.00 dB above the average power: the trace on the screen is at or "
                   "above it 28.6 % of the time (286 of 1001 samples); 1 point plotted.");
         EXPECT_EQ(d.status, "Point at 3.00 dB: 28.6 % of the time.");
     }},
    {"AStepUpIsANewPointWithoutAReadout", presses(VK_UP, 1), 200,
     [](const PictureDescription& d) {
         expectRowsOfTheTraceOnTheScreen(d);
         ASSERT_EQ(d.table.rows.size(), 2u);
         EXPECT_EQ(valueOf(d.quantities, "Current time at or above the criterion (%)").shown, "27.5");
         EXPECT_EQ(d.status, "Point at 3.30 dB: 27.5 % of the time.");
     }},
    // Back to exactly 1.0: the same dot drawn again, not a second one.
    {"BackToTheSameCriterion", presses(VK_UP, 1) + presses(VK_DOWN, 1, 200), 300,
     [](const PictureDescription& d) {
         expectRowsOfTheTraceOnTheScreen(d);
         EXPECT_EQ(d.table.rows.size(), 2u);
         EXPECT_EQ(d.status, "Point at 3.00 dB: 28.6 % of the time.");
     }},
    // Down to the clamp at 0.5, then up through every criterion to the clamp at 4.9: the whole CCDF of
    // the first trace, one row per criterion.
    {"TheWholeCurve", presses(VK_DOWN, 6) + presses(VK_UP, 45, 200), 1000,
     [](const PictureDescription& d) {
         expectRowsOfTheTraceOnTheScreen(d);
         ASSERT_EQ(d.table.rows.size(), 45u);
         expectFirstTraceCount(d, 5, 341);
         expectFirstTraceCount(d, 10, 286);
         expectFirstTraceCount(d, 20, 182);
         expectFirstTraceCount(d, 30, 104);
         expectFirstTraceCount(d, 40, 38);
         expectFirstTraceCount(d, 49, 4);
         EXPECT_EQ(valueOf(d.table, timeAtOrAbove, 44).shown, "0.400");
         EXPECT_EQ(d.summary,
                   "Peak criterion 14.7 dB above the average power: the trace on the screen is at or "
                   "above it 0.400 % of the time (4 of 1001 samples); 45 points plotted, from 1.50 dB "
                   "(34.1 %) to 14.7 dB (0.400 %).");
     }},
    // F1: the next trace, with the first criterion's point alone.
    {"RestartedOnTheNextTrace", presses(VK_UP, 3) + presses(VK_F1, 1, 200), 300,
     [](const PictureDescription& d) {
         expectRowsOfTheTraceOnTheScreen(d);
         EXPECT_EQ(d.table.rows.size(), 1u);
         EXPECT_EQ(valueOf(d.quantities, "Current peak criterion (divisions above the average line)").number,
                   1.0);
     }},
    // F1 while the window is minimised: no paint, so a criterion that has no dot on the trace on the
    // screen (a resize drew that trace at another criterion) waits for the next paint, and the trace's
    // points stay; restored, the window is painted with a new trace and the criterion's dot.
    {"F1WhileMinimised", presses(VK_UP, 1) + presses(VK_UP, 2, 160) + presses(VK_F1, 1, 300), 400,
     [](const PictureDescription& d) {
         EXPECT_EQ(d.status, "Peak criterion 3.00 dB, plotted at the next paint.");
         EXPECT_EQ(valueOf(d.quantities, "Current time at or above the criterion (%)").shown,
                   "not plotted yet");
         EXPECT_EQ(d.table.rows.size(), 3u);
     },
     [](modlab::headless::HeadlessBackend& host) {
         host.resize(150, 800, 600);
         host.minimize(200);
     }},
    {"RestoredAfterF1", presses(VK_UP, 1) + presses(VK_UP, 2, 160) + presses(VK_F1, 1, 300), 600,
     [](const PictureDescription& d) {
         expectRowsOfTheTraceOnTheScreen(d);
         EXPECT_EQ(d.table.rows.size(), 1u);
         EXPECT_EQ(d.status.rfind("Point at 3.00 dB: ", 0), 0u) << d.status;
     },
     [](modlab::headless::HeadlessBackend& host) {
         host.resize(150, 800, 600);
         host.minimize(200);
         host.restore(500);
     }},
};

class CcdfDescription : public testing::TestWithParam<DescribedState> {};

TEST_P(CcdfDescription, GivesTheCriterionAndEveryPointPlottedWithTheProgramsOwnCounts) {
    expectDescribedState(GetParam());
}

INSTANTIATE_TEST_SUITE_P(States, CcdfDescription, testing::ValuesIn(states), stateName);

}  // namespace
