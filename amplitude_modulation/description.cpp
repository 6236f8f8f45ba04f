// What the picture of amplitude-modulation means, in words and numbers: the percentage of modulation and
// the sidebands' level below the carrier as the readouts show them, each sideband's amplitude relative
// to the carrier, the three spectral lines and how far the sweep has come, from the program's own
// state. It reads that state and draws nothing; the drawing code knows nothing of it.
#include <algorithm>
#include <cmath>

#include "controller.h"
#include "describing.h"
#include "spectrum.h"
#include "vectors.h"

enum SweepState { READY, SWEEPING, PAUSED, ENDED };

static SweepState sweepState() {
    if (running != 0) {
        return SWEEPING;
    }
    if (sweepTime == 0) {
        return READY;
    }
    return sweepTime > sweepLimit ? ENDED : PAUSED;
}

// Modulation cycles in `time` time units: carrier cycles times the modulating signal's share of the
// carrier frequency.
static double modulationCycles(int time) {
    return static_cast<double>(time) / carrierPeriod * (modulatingRadiansPerPeriod / carrierRadiansPerPeriod);
}

// What the sweep does, as the end of a sentence: `drawn` and `length` in modulation cycles;
// `progressWhileRunning` leaves the progress out while the sweep runs.
static std::string sweepWords(SweepState state, double drawn, double length, bool progressWhileRunning) {
    static const char* const words[] = {"the sweep has not started",
                                        "the sweep is running, %s of its %s modulation cycles drawn",
                                        "the sweep is paused at %s of its %s modulation cycles",
                                        "the sweep has ended after %s modulation cycles"};
    if (state == SWEEPING && !progressWhileRunning) {
        return "the sweep is running";
    }
    // An ended sweep has drawn its whole length.
    return formatted(words[state], threeFigures(state == ENDED ? length : drawn).c_str(),
                     threeFigures(length).c_str());
}

void describePicture(PictureDescription& description) {
    const double v = sidebandAmplitude;
    // As the readouts print them.
    const DescribedValue percent = shownValue(percentModulation(v), formatted("%.1f", percentModulation(v)));
    const DescribedValue level =
        shownValue(sidebandLevelBelowCarrier(v), formatted("%.1f", sidebandLevelBelowCarrier(v)));
    const SweepState state = sweepState();
    // Between steps sweepTime is one step ahead of the end of the traces.
    const int drawnTime = sweepTime == 0 ? 0 : std::min(sweepTime - timeIncrement, sweepLimit);
    const double drawn = modulationCycles(drawnTime);
    const double length = modulationCycles(sweepLimit);

    description.summary =
        formatted("%s percent AM: each sideband is %s of the carrier's amplitude, %s dB below it; %s.",
                  percent.shown.c_str(), threeFigures(v).c_str(), level.shown.c_str(),
                  sweepWords(state, drawn, length, true).c_str());
    // The sweep starting, pausing or ending shows no text in the picture; its progress, which changes at
    // every step, is left out while it runs.
    description.status = sentence(sweepWords(state, drawn, length, false));

    static const char* const stateWords[] = {"not started", "running", "paused", "ended"};
    description.quantities = {
        "Amplitude modulation now",
        columnsOf({{"Percent AM", "%"},
                   {"Sideband amplitude", "relative to the carrier"},
                   {"Sideband level", "dB below the carrier"},
                   {"Sweep", ""},
                   {"Sweep drawn", "modulation cycles"},
                   {"Sweep length", "modulation cycles"},
                   {"Sum of the vectors", "relative to the carrier"}}),
        {{percent, drawnValue(v), level, wordsValue(stateWords[state]), drawnValue(drawn), drawnValue(length),
          drawnValue(1 + 2 * v * std::sin(sidebandAngle(vectorPhase)))}}};

    const double lower = lowerSidebandRadiansPerPeriod / carrierRadiansPerPeriod;
    const double upper = upperSidebandRadiansPerPeriod / carrierRadiansPerPeriod;
    description.table = {"Spectral lines",
                         columnsOf({{"Line", ""},
                                    {"Frequency", "relative to the carrier"},
                                    {"Amplitude", "relative to the carrier"},
                                    {"Level", "dB below the carrier"}}),
                         {{wordsValue("lower sideband"), drawnValue(lower), drawnValue(v), level},
                          {wordsValue("carrier"), drawnValue(1), drawnValue(1), drawnValue(0)},
                          {wordsValue("upper sideband"), drawnValue(upper), drawnValue(v), level}}};
}
