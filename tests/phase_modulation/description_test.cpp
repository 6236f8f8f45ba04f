// The description of phase-modulation's picture for a table of states reached by keys on the headless
// backend, each in a process of its own: the index as its readout shows it, J0 ... J7 against values of
// an arbitrary-precision library (mpmath, 40 digits) and against the program's own Bessel functions,
// their levels, the phasors' state and turns, and the description a backend reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bessel.h"
#include "controller.h"
#include "described.h"
#include "describing.h"
#include "phasors.h"

namespace {

const char* const amplitude = "Amplitude Jn(m) (relative to the unmodulated carrier)";
const char* const level = "Level (dB relative to the unmodulated carrier)";

// Jn(x) for n = 0 ... 7 by mpmath.besselj at the index the keys reach in doubles.
const double besselAt0_2[8] = {0.99002497223957639,    0.099500832639236001,  0.0049833541527835637,
                               0.00016625041643526786, 4.1583402744719336e-6, 8.3194543609469175e-8,
                               1.3869060015249536e-9,  1.9816482028036031e-11};
const double besselAt1_0000000000000002[8] = {
    0.76519768655796645,   0.44005058574493359,   0.11490348493190053,   0.019563353982668418,
    0.0024766389641099572, 0.0002497577302112347, 2.0938338002389298e-5, 1.5023258174368105e-6};
const double besselAt3[8] = {-0.26005195490193344, 0.33905895852593646,  0.48609126058589108,
                             0.30906272225525164,  0.13203418392461221,  0.043028434877047584,
                             0.011393932332213069, 0.0025472944518046938};

// The spectrum against the reference and the program's own functions, and the index quoted as its
// readout shows it.
void expectSpectrum(const PictureDescription& d, const double* reference) {
    EXPECT_TRUE(
        pictureShows(" Modulation Index = m = " + valueOf(d.quantities, "Modulation index m").shown + "  "));
    ASSERT_EQ(d.table.rows.size(), 8u);
    for (int n = 0; n <= 7; ++n) {
        const double j = valueOf(d.table, amplitude, n).number;
        EXPECT_EQ(valueOf(d.table, "Order n", n).number, n);
        EXPECT_EQ(j, besselJn(n, modulationIndex)) << "n = " << n;
        EXPECT_NEAR(j, reference[n], 1e-12) << "n = " << n;
        EXPECT_EQ(valueOf(d.table, amplitude, n).shown, threeFigures(j));
        EXPECT_NEAR(valueOf(d.table, level, n).number, 20 * std::log10(std::fabs(reference[n])), 1e-9);
    }
}

void expectPhasors(const PictureDescription& d, const char* state, double turns, const std::string& status) {
    EXPECT_EQ(valueOf(d.quantities, "Phasors").shown, state);
    EXPECT_NEAR(valueOf(d.quantities, "Tone phase (turns)").number, turns, 1e-12);
    EXPECT_DOUBLE_EQ(valueOf(d.quantities, "Tone phase (turns)").number,
                     stepCount * phaseStep / 6.283185307179586);
    EXPECT_EQ(d.status, status);
}

const DescribedState states[] = {
    {"FirstScreen",
     {},
     100,
     [](const PictureDescription& d) {
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").shown, "0.20");
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").number, 0.2);
         expectSpectrum(d, besselAt0_2);
         expectPhasors(d, "not started", 0, "The phasors have not started.");
         EXPECT_EQ(d.summary,
                   "Modulation index m = 0.20: the carrier is 0.990 of its unmodulated amplitude "
                   "(-0.0871 dB) and each first-order sideband 0.0995 (-20.0 dB); the phasors have "
                   "not started.");
     }},
    {"IndexOne", presses(VK_UP, 16), 400,
     [](const PictureDescription& d) {
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").shown, "1.00");
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").number, 1.0000000000000002);
         expectSpectrum(d, besselAt1_0000000000000002);
         EXPECT_EQ(valueOf(d.table, level, 1).shown, "-7.13");
         EXPECT_EQ(d.table.caption.rfind("Carrier (order 0) and sidebands at m = 1.00;", 0), 0u);
     }},
    {"IndexThreeWhereTheCarrierIsNegative", presses(VK_UP, 60), 800,
     [](const PictureDescription& d) {
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").number, 3.0);
         expectSpectrum(d, besselAt3);
         EXPECT_EQ(valueOf(d.table, amplitude, 0).shown, "-0.260");
     }},
    {"IndexZeroHasNoSidebands", presses(VK_DOWN, 5), 300,
     [](const PictureDescription& d) {
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").number, 0.0);
         EXPECT_EQ(valueOf(d.table, amplitude, 0).number, 1.0);
         EXPECT_EQ(valueOf(d.table, level, 0).number, 0.0);
         for (int n = 1; n <= 7; ++n) {
             EXPECT_EQ(valueOf(d.table, amplitude, n).number, 0.0);
             EXPECT_EQ(valueOf(d.table, level, n).number, -INFINITY);
             EXPECT_EQ(valueOf(d.table, level, n).shown, "-infinity");
         }
         EXPECT_NE(d.summary.find("each first-order sideband 0 (-infinity dB)"), std::string::npos)
             << d.summary;
     }},
    // ENTER between two ticks, then 20 ticks of 50 ms.
    {"Turning", presses(VK_UP, 16) + std::vector<std::pair<int, int>>{{1025, VK_RETURN}}, 2010,
     [](const PictureDescription& d) {
         EXPECT_EQ(stepCount, 20);
         expectPhasors(d, "turning", 20 * phaseStep / 6.283185307179586, "The phasors are turning.");
         EXPECT_NE(d.summary.find("; the phasors are turning, 0.0556 turns of the tone so far."),
                   std::string::npos)
             << d.summary;
     }},
    {"Paused", presses(VK_UP, 16) + std::vector<std::pair<int, int>>{{1025, VK_RETURN}, {2025, VK_RETURN}},
     3000,
     [](const PictureDescription& d) {
         expectPhasors(d, "paused", 20 * phaseStep / 6.283185307179586,
                       "The phasors are paused after 0.0556 turns of the tone.");
     }},
    // The run stops by itself after 1711 steps.
    {"StoppedByItself",
     {{1025, VK_RETURN}},
     90000,
     [](const PictureDescription& d) {
         EXPECT_EQ(stepCount, lastAnimatedStep + 1);
         expectPhasors(d, "stopped", 1711 * phaseStep / 6.283185307179586,
                       "The phasors have stopped after 4.75 turns of the tone.");
     }},
    // Minimised to 0 x 0, the program still describes its state.
    {"Minimised", presses(VK_UP, 1), 300,
     [](const PictureDescription& d) {
         EXPECT_EQ(screen().width(), 0);
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").shown, "0.25");
     },
     [](modlab::headless::HeadlessBackend& host) { host.minimize(200); }},
    {"RestartedByF1", presses(VK_UP, 3) + std::vector<std::pair<int, int>>{{1025, VK_RETURN}, {2025, VK_F1}},
     2100,
     [](const PictureDescription& d) {
         EXPECT_EQ(valueOf(d.quantities, "Modulation index m").shown, "0.20");
         expectPhasors(d, "not started", 0, "The phasors have not started.");
     }},
};

class PhaseModulationDescription : public testing::TestWithParam<DescribedState> {};

TEST_P(PhaseModulationDescription, GivesTheStatesValuesFromTheProgramsOwnFunctions) {
    expectDescribedState(GetParam());
}

INSTANTIATE_TEST_SUITE_P(States, PhaseModulationDescription, testing::ValuesIn(states), stateName);

}  // namespace
