// The description of the picture of amplitude-modulation, in either build, for a table of states reached
// by keys on the headless backend, each in a process of its own: the two readouts quoted as shown, the
// sidebands' amplitude and level, the three spectral lines, and the sweep's state and progress. Each
// state starts with F1, which leaves both builds ready.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controller.h"
#include "described.h"
#include "describing.h"
#include "spectrum.h"
#include "vectors.h"

namespace {

const char* const percent = "Percent AM (%)";
const char* const level = "Sideband level (dB below the carrier)";
const char* const drawn = "Sweep drawn (modulation cycles)";

// Modulation cycles of the build's whole sweep: 1.5 or 2.5.
std::string sweepCycles() {
    return sweepLimit == 9000 ? "1.50" : "2.50";
}

// The readouts quoted as the picture shows them, the lines at the program's frequencies, amplitude and
// level, and the sum of the vectors at their phase.
void expectSpectrum(const PictureDescription& d, double v, const char* percentShown, const char* levelShown) {
    EXPECT_EQ(valueOf(d.quantities, percent).shown, percentShown);
    EXPECT_EQ(valueOf(d.quantities, percent).number, percentModulation(v));
    EXPECT_TRUE(pictureShows(std::string("Percent AM = ") + percentShown + "  "));
    EXPECT_EQ(valueOf(d.quantities, level).shown, levelShown);
    EXPECT_NEAR(valueOf(d.quantities, level).number, 6 - 20 * std::log10(2 * v), 1e-12);
    EXPECT_TRUE(pictureShows(std::string(levelShown) + " dB down  "));
    EXPECT_EQ(valueOf(d.quantities, "Sideband amplitude (relative to the carrier)").number, v);
    EXPECT_EQ(valueOf(d.quantities, "Sweep length (modulation cycles)").shown, sweepCycles());
    EXPECT_DOUBLE_EQ(valueOf(d.quantities, "Sum of the vectors (relative to the carrier)").number,
                     1 + 2 * v * std::sin(sidebandAngle(vectorPhase)));
    ASSERT_EQ(d.table.rows.size(), 3u);
    const char* lines[] = {"lower sideband", "carrier", "upper sideband"};
    const double frequencies[] = {0.95, 1.0, 1.05};
    const double amplitudes[] = {v, 1.0, v};
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(valueOf(d.table, "Line", row).shown, lines[row]);
        EXPECT_NEAR(valueOf(d.table, "Frequency (relative to the carrier)", row).number, frequencies[row],
                    1e-12);
        EXPECT_EQ(valueOf(d.table, "Amplitude (relative to the carrier)", row).number, amplitudes[row]);
    }
    EXPECT_EQ(valueOf(d.table, "Level (dB below the carrier)", 0).shown, levelShown);
    EXPECT_EQ(valueOf(d.table, "Level (dB below the carrier)", 1).number, 0.0);
}

// The sweep's state and how much of it the traces show, from the time index.
void expectSweep(const PictureDescription& d, const char* state, const std::string& status) {
    EXPECT_EQ(valueOf(d.quantities, "Sweep").shown, state);
    const int lastDrawn = sweepTime == 0 ? 0 : std::min(sweepTime - 3, sweepLimit);
    EXPECT_NEAR(valueOf(d.quantities, drawn).number, lastDrawn / 6000.0, 1e-12);
    EXPECT_EQ(d.status, status);
}

const auto restarted = presses(VK_F1, 1);

const DescribedState states[] = {
    {"Ready", restarted, 200,
     [](const PictureDescription& d) {
         expectSpectrum(d, 0.25, "50.0", "12.0");
         expectSweep(d, "not started", "The sweep has not started.");
         EXPECT_EQ(d.summary,
                   "50.0 percent AM: each sideband is 0.250 of the carrier's amplitude, 12.0 dB below "
                   "it; the sweep has not started.");
     }},
    {"TwoHundredPercent", restarted + presses(VK_UP, 30, 200), 600,
     [](const PictureDescription& d) { expectSpectrum(d, 1.0, "200.0", "-0.0"); }},
    {"TenPercent", restarted + presses(VK_DOWN, 8, 200), 400,
     [](const PictureDescription& d) { expectSpectrum(d, sidebandAmplitude, "10.0", "26.0"); }},
    {"Sweeping", restarted + presses(VK_RETURN, 1, 200), 1200,
     [](const PictureDescription& d) {
         expectSpectrum(d, 0.25, "50.0", "12.0");
         expectSweep(d, "running", "The sweep is running.");
         EXPECT_GT(valueOf(d.quantities, drawn).number, 0.0);
     }},
    {"Paused", restarted + presses(VK_RETURN, 1, 200) + presses(VK_RETURN, 1, 1200), 1300,
     [](const PictureDescription& d) {
         const std::string cycles = threeFigures(valueOf(d.quantities, drawn).number);
         expectSweep(d, "paused",
                     "The sweep is paused at " + cycles + " of its " + sweepCycles() + " modulation cycles.");
     }},
    {"Ended", restarted + presses(VK_RETURN, 1, 200), 20000,
     [](const PictureDescription& d) {
         EXPECT_EQ(sweepTime, sweepLimit + 3);
         expectSweep(d, "ended", "The sweep has ended after " + sweepCycles() + " modulation cycles.");
         EXPECT_EQ(valueOf(d.quantities, drawn).shown, sweepCycles());
     }},
};

class AmplitudeModulationDescription : public testing::TestWithParam<DescribedState> {};

TEST_P(AmplitudeModulationDescription, GivesTheReadoutsAsShownTheLinesAndTheSweep) {
    expectDescribedState(GetParam());
}

// The build's states are named after it (DESCRIBED_BUILD), which keeps the two test programs' cases apart.
INSTANTIATE_TEST_SUITE_P(DESCRIBED_BUILD, AmplitudeModulationDescription, testing::ValuesIn(states),
                         stateName);

}  // namespace
