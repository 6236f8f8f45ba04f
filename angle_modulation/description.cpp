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
    return std::string(deviation > 0 ? "Fc + " : "Fc - ") + threeFigures(std::fabs(deviation)) +
           " of the peak deviation";
}

static std::string runWords(RunState state, double periods, double runPeriods) {
    switch (state) {
        case READY:
            return "the run has not started";
        case RUNNING:
            return "the run is under way, " + threeFigures(periods) + " of its " + threeFigures(runPeriods) +
                   " periods of the modulating signal drawn";
        case PAUSED:
            return "the run is paused at " + threeFigures(periods) + " of its " + threeFigures(runPeriods) +
                   " periods of the modulating signal";
        case ENDED:
            return "the run has ended after " + threeFigures(periods) + " periods of the modulating signal";
    }
    return "";
}

void describePicture(PictureDescription& description) {
    const double carrier = carrierRadiansPerDegree / radiansPerDegree;  // in modulating frequencies
    const double deviationShare = 100 * modulationIndex / carrier;      // of the carrier frequency, in %
    const double deviation = modulatingSignal(position);
    const double frequency = carrier + modulationIndex * deviation;
    const RunState state = runState();
    const double periods = static_cast<double>(position) / degreesPerPeriod;
    const double runPeriods = static_cast<double>(lastRunPosition + 1) / degreesPerPeriod;

    description.summary =
        "Frequency modulation with index " + exactValue(modulationIndex).shown + ": the carrier Fc at " +
        exactValue(carrier).shown + " times the modulating frequency, the peak deviation " +
        exactValue(modulationIndex).shown + " times it (" + exactValue(deviationShare).shown +
        " % of Fc). The instantaneous frequency is now " + frequencyWords(deviation) + " (" +
        threeFigures(frequency) + " times the modulating frequency), at " + formatted("%d", position) +
        " degrees of the modulating signal; " + runWords(state, periods, runPeriods) + ".";
    // The run starting, pausing or ending shows no text in the picture; its progress, which changes at
    // every step, is left out while it runs.
    description.status = state == RUNNING ? "the run is under way" : runWords(state, periods, runPeriods);
    description.status[0] = 'T';
    description.status += '.';

    static const char* const stateWords[] = {"not started", "running", "paused", "ended"};
    description.quantities = {
        "Frequency modulation now",
        {{"Modulation index", ""},
         {"Carrier frequency Fc", "times the modulating frequency"},
         {"Peak deviation", "times the modulating frequency"},
         {"Peak deviation", "% of Fc"},
         {"Run", ""},
         {"Modulating signal phase", "degrees"},
         {"Run drawn", "periods of the modulating signal"},
         {"Deviation now", "fraction of the peak deviation"},
         {"Instantaneous frequency now", "times the modulating frequency"}},
        {{exactValue(modulationIndex), exactValue(carrier), exactValue(modulationIndex),
          exactValue(deviationShare), wordsValue(stateWords[state]), countValue(position),
          drawnValue(periods), drawnValue(deviation), drawnValue(frequency)}}};
    description.table = {};
}
