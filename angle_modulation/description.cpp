// What the picture of angle-modulation means, in words and numbers: the modulation index, the carrier at
// ten times the modulating frequency, the peak deviation, the instantaneous frequency that the arrow
// shows now (as the carrier plus or minus a fraction of the peak deviation) and how far the run has come,
// from the program's own model and state. It reads them and draws nothing; the drawing code knows
// nothing of it.
#include <cmath>

#include "controller.h"
#include "describing.h"
#include "fm_traces.h"

// Degrees of the modulating signal in one of its periods, as the program counts them.
static const int degreesPerPeriod = 360;

enum RunState { READY, RUNNING, PAUSED, ENDED };

static RunState runState() {
    if (running == 1) {
        return RUNNING;
    }
    if (position == 0) {
        return READY;
    }
    return position > lastRunPosition ? ENDED : PAUSED;
}

// The instantaneous frequency as the picture's scale reads it: "Fc", and the deviation from it as a
// fraction of the peak deviation ("+" to the right, higher).
static std::string frequencyWords(double deviation) {
    if (deviation == 0.0) {
        return "Fc";
    }
    return formatted(tr("Fc %c %s of the peak deviation"), deviation > 0 ? '+' : '-',
                     threeFigures(std::fabs(deviation)).c_str());
}

// What the run does, as the end of a sentence; `progressWhileRunning` leaves the progress out while it runs.
static std::string runWords(RunState state, double periods, double runPeriods, bool progressWhileRunning) {
    static const char* const words[] = {
        trNoop("the run has not started"),
        trNoop("the run is under way, %s of its %s periods of the modulating signal drawn"),
        trNoop("the run is paused at %s of its %s periods of the modulating signal"),
        trNoop("the run has ended after %s periods of the modulating signal")};
    if (state == RUNNING && !progressWhileRunning) {
        return tr("the run is under way");
    }
    return formatted(tr(words[state]), threeFigures(periods).c_str(), threeFigures(runPeriods).c_str());
}

void describePicture(PictureDescription& description) {
    const double carrier = carrierRadiansPerDegree / radiansPerDegree;  // in modulating frequencies
    const double deviationShare = 100 * modulationIndex / carrier;      // of the carrier frequency, in %
    const double deviation = modulatingSignal(position);
    const double frequency = carrier + modulationIndex * deviation;
    const RunState state = runState();
    const double periods = static_cast<double>(position) / degreesPerPeriod;
    const double runPeriods = static_cast<double>(lastRunPosition + 1) / degreesPerPeriod;

    description.summary = withDecimalSeparator(formatted(
        tr("Frequency modulation with index %g: the carrier Fc at %g times the modulating frequency, the "
           "peak "
           "deviation %g times it (%g %% of Fc). The instantaneous frequency is now %s (%s times the "
           "modulating "
           "frequency), at %d degrees of the modulating signal; %s."),
        modulationIndex, carrier, modulationIndex, deviationShare, frequencyWords(deviation).c_str(),
        threeFigures(frequency).c_str(), position, runWords(state, periods, runPeriods, true).c_str()));
    // The run starting, pausing or ending shows no text in the picture; its progress, which changes at
    // every step, is left out while it runs.
    description.status = sentence(runWords(state, periods, runPeriods, false));

    static const char* const stateWords[] = {trNoop("not started"), trNoop("running"), trNoop("paused"),
                                             trNoop("ended")};
    description.quantities = {
        tr("Frequency modulation now"),
        columnsOf({{tr("Modulation index"), ""},
                   {tr("Carrier frequency Fc"), tr("times the modulating frequency")},
                   {tr("Peak deviation"), tr("times the modulating frequency")},
                   {tr("Peak deviation"), /* xgettext:no-c-format */ tr("% of Fc")},
                   {tr("Run"), ""},
                   {tr("Modulating signal phase"), tr("degrees")},
                   {tr("Run drawn"), tr("periods of the modulating signal")},
                   {tr("Deviation now"), tr("fraction of the peak deviation")},
                   {tr("Instantaneous frequency now"), tr("times the modulating frequency")}}),
        {{exactValue(modulationIndex), exactValue(carrier), exactValue(modulationIndex),
          exactValue(deviationShare), wordsValue(tr(stateWords[state])), countValue(position),
          drawnValue(periods), drawnValue(deviation), drawnValue(frequency)}}};
    description.table = {};
}
