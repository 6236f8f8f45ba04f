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
    static const char* const words[] = {trNoop("the sweep has not started"),
                                        trNoop("the sweep is running, %s of its %s modulation cycles drawn"),
                                        trNoop("the sweep is paused at %s of its %s modulation cycles"),
                                        trNoop("the sweep has ended after %s modulation cycles")};
    if (state == SWEEPING && !progressWhileRunning) {
        return tr("the sweep is running");
    }
    // An ended sweep has drawn its whole length.
    return formatted(tr(words[state]), threeFigures(state == ENDED ? length : drawn).c_str(),
                     threeFigures(length).c_str());
}

void describePicture(PictureDescription& description) {
    const double v = sidebandAmplitude;
    // As the readouts print them.
    const DescribedValue percent =
        shownValue(percentModulation(v), withDecimalSeparator(formatted("%.1f", percentModulation(v))));
    const DescribedValue level = shownValue(
        sidebandLevelBelowCarrier(v), withDecimalSeparator(formatted("%.1f", sidebandLevelBelowCarrier(v))));
    const SweepState state = sweepState();
    // Between steps sweepTime is one step ahead of the end of the traces.
    const int drawnTime = sweepTime == 0 ? 0 : std::min(sweepTime - timeIncrement, sweepLimit);
    const double drawn = modulationCycles(drawnTime);
    const double length = modulationCycles(sweepLimit);

    description.summary =
        formatted(tr("%s percent AM: each sideband is %s of the carrier's amplitude, %s dB below it; %s."),
                  percent.shown.c_str(), threeFigures(v).c_str(), level.shown.c_str(),
                  sweepWords(state, drawn, length, true).c_str());
    // The sweep starting, pausing or ending shows no text in the picture; its progress, which changes at
    // every step, is left out while it runs.
    description.status = sentence(sweepWords(state, drawn, length, false));

    static const char* const stateWords[] = {trNoop("not started"), trNoop("running"), trNoop("paused"),
                                             trNoop("ended")};
    description.quantities = {
        tr("Amplitude modulation now"),
        columnsOf({{tr("Percent AM"), "%"},
                   {tr("Sideband amplitude"), tr("relative to the carrier")},
                   {tr("Sideband level"), tr("dB below the carrier")},
                   {tr("Sweep"), ""},
                   {tr("Sweep drawn"), tr("modulation cycles")},
                   {tr("Sweep length"), tr("modulation cycles")},
                   {tr("Sum of the vectors"), tr("relative to the carrier")}}),
        {{percent, drawnValue(v), level, wordsValue(tr(stateWords[state])), drawnValue(drawn),
          drawnValue(length), drawnValue(1 + 2 * v * std::sin(sidebandAngle(vectorPhase)))}}};

    const double lower = lowerSidebandRadiansPerPeriod / carrierRadiansPerPeriod;
    const double upper = upperSidebandRadiansPerPeriod / carrierRadiansPerPeriod;
    description.table = {tr("Spectral lines"),
                         columnsOf({{tr("Line"), ""},
                                    {tr("Frequency"), tr("relative to the carrier")},
                                    {tr("Amplitude"), tr("relative to the carrier")},
                                    {tr("Level"), tr("dB below the carrier")}}),
                         {{wordsValue(tr("lower sideband")), drawnValue(lower), drawnValue(v), level},
                          {wordsValue(tr("carrier")), drawnValue(1), drawnValue(1), drawnValue(0)},
                          {wordsValue(tr("upper sideband")), drawnValue(upper), drawnValue(v), level}}};
}
