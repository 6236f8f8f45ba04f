// The description of the picture of angle-modulation, in either build, for a table of states reached by
// keys on the headless backend, each in a process of its own: the model's index, carrier and peak
// deviation, the instantaneous frequency the arrow shows (against the sine of the phase at 57.3 degrees
// to the radian, and against where the arrow stands), and the run's state and progress. Each state
// starts with F1, which leaves both builds ready.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controller.h"
#include "described.h"
#include "describing.h"
#include "fm_traces.h"
#include "shell.h"

namespace {

const char* const deviationNow = "Deviation now (fraction of the peak deviation)";
const char* const frequencyNow = "Instantaneous frequency now (times the modulating frequency)";

void expectModel(const PictureDescription& d) {
    EXPECT_EQ(valueOf(d.quantities, "Modulation index").shown, "4");
    EXPECT_EQ(valueOf(d.quantities, "Carrier frequency Fc (times the modulating frequency)").number, 10.0);
    EXPECT_EQ(valueOf(d.quantities, "Peak deviation (times the modulating frequency)").number, 4.0);
    EXPECT_EQ(valueOf(d.quantities, "Peak deviation (% of Fc)").number, 40.0);
    EXPECT_TRUE(d.table.columns.empty());
}

// The arrow now: the modulating signal's sine at the position, where the arrow's tip stands on the
// 200-pixel scale, and the frequency it stands for.
void expectArrow(const PictureDescription& d) {
    const double deviation = valueOf(d.quantities, deviationNow).number;
    EXPECT_EQ(valueOf(d.quantities, "Modulating signal phase (degrees)").number, position);
    EXPECT_NEAR(deviation, std::sin(position / 57.3), 1e-12);
    EXPECT_NEAR(deviation, (indicatorTipX(clientWidth, position) - clientWidth / 2) / 100.0, 0.01);
    EXPECT_NEAR(valueOf(d.quantities, frequencyNow).number, 10 + 4 * std::sin(position / 57.3), 1e-12);
    EXPECT_NEAR(valueOf(d.quantities, "Run drawn (periods of the modulating signal)").number,
                position / 360.0, 1e-15);
}

const auto restarted = presses(VK_F1, 1, 25);

const DescribedState states[] = {
    {"Ready", restarted, 100,
     [](const PictureDescription& d) {
         expectModel(d);
         expectArrow(d);
         EXPECT_EQ(valueOf(d.quantities, "Run").shown, "not started");
         EXPECT_EQ(d.status, "The run has not started.");
         EXPECT_EQ(d.summary,
                   "Frequency modulation with index 4: the carrier Fc at 10 times the modulating "
                   "frequency, the peak deviation 4 times it (40 % of Fc). The instantaneous frequency "
                   "is now Fc (10.0 times the modulating frequency), at 0 degrees of the modulating "
                   "signal; the run has not started.");
     }},
    // ENTER between two ticks, then 30 ticks of 3 degrees.
    {"Running", restarted + presses(VK_RETURN, 1, 125), 1610,
     [](const PictureDescription& d) {
         EXPECT_EQ(position, 90);
         expectModel(d);
         expectArrow(d);
         EXPECT_EQ(valueOf(d.quantities, "Run").shown, "running");
         EXPECT_EQ(d.status, "The run is under way.");
         EXPECT_NE(
             d.summary.find("now Fc + 1.00 of the peak deviation (14.0 times the modulating frequency), at "
                            "90 degrees"),
             std::string::npos)
             << d.summary;
     }},
    {"Paused", restarted + presses(VK_RETURN, 1, 125) + presses(VK_RETURN, 1, 3125), 3200,
     [](const PictureDescription& d) {
         expectArrow(d);
         EXPECT_EQ(position, 180);
         EXPECT_EQ(d.status, "The run is paused at 0.500 of its 2.00 periods of the modulating signal.");
         EXPECT_NE(d.summary.find("now Fc + 0.000231 of the peak deviation"), std::string::npos) << d.summary;
     }},
    {"Ended", restarted + presses(VK_RETURN, 1, 125), 15000,
     [](const PictureDescription& d) {
         EXPECT_EQ(position, 720);
         expectArrow(d);
         EXPECT_EQ(valueOf(d.quantities, "Run").shown, "ended");
         EXPECT_EQ(d.status, "The run has ended after 2.00 periods of the modulating signal.");
     }},
};

class AngleModulationDescription : public testing::TestWithParam<DescribedState> {};

TEST_P(AngleModulationDescription, GivesTheModelTheArrowAndTheRun) {
    expectDescribedState(GetParam());
}

// The build's states are named after it (DESCRIBED_BUILD), which keeps the two test programs' cases apart.
INSTANTIATE_TEST_SUITE_P(DESCRIBED_BUILD, AngleModulationDescription, testing::ValuesIn(states), stateName);

}  // namespace
