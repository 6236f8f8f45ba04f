// What the picture of phase-modulation means, in words and numbers: the modulation index as its readout
// shows it, the carrier and the sidebands J0 ... J7 at that index from the program's own Bessel functions,
// linear and in dB relative to the unmodulated carrier, and how far the phasors have turned. It reads the
// program's state and draws nothing; the drawing code knows nothing of it.
#include <cmath>

#include "bessel.h"
#include "controller.h"
#include "describing.h"
#include "phasors.h"

// The orders the spectrum and the phasor chain show, the carrier being order 0.
static const int highestOrder = 7;
static const double radiansPerTurn = 6.283185307179586;

enum PhasorState { NOT_STARTED, TURNING, PAUSED, STOPPED };

static PhasorState phasorState() {
    if (atStart == 1) {
        return NOT_STARTED;
    }
    if (running == 1) {
        return TURNING;
    }
    return stepCount > lastAnimatedStep ? STOPPED : PAUSED;
}

// The level of amplitude j in dB relative to the unmodulated carrier, whose amplitude is J0(0) = 1.
static double levelOf(double j) {
    return 20 * std::log10(std::fabs(j));
}

// What the phasors do, as the end of a sentence; `turnsWhileTurning` leaves the turns out while they turn.
static std::string phasorWords(PhasorState state, double turns, bool turnsWhileTurning) {
    static const char* const words[] = {trNoop("the phasors have not started"),
                                        trNoop("the phasors are turning, %s turns of the tone so far"),
                                        trNoop("the phasors are paused after %s turns of the tone"),
                                        trNoop("the phasors have stopped after %s turns of the tone")};
    if (state == TURNING && !turnsWhileTurning) {
        return tr("the phasors are turning");
    }
    return formatted(tr(words[state]), threeFigures(turns).c_str());
}

void describePicture(PictureDescription& description) {
    // As the readout below the phasors prints it.
    const std::string index = withDecimalSeparator(formatted("%.2f", modulationIndex));
    const PhasorState state = phasorState();
    const double turns = stepCount * phaseStep / radiansPerTurn;
    const double carrier = besselJn(0, modulationIndex);
    const double first = besselJn(1, modulationIndex);

    description.summary = formatted(
        tr("Modulation index m = %s: the carrier is %s of its unmodulated amplitude (%s dB) and each "
           "first-order "
           "sideband %s (%s dB); %s."),
        index.c_str(), threeFigures(carrier).c_str(), threeFigures(levelOf(carrier)).c_str(),
        threeFigures(first).c_str(), threeFigures(levelOf(first)).c_str(),
        phasorWords(state, turns, true).c_str());
    // The run starting, pausing or ending shows no text in the picture; the turns, which change at every
    // step, are left out while the phasors turn.
    description.status = sentence(phasorWords(state, turns, false));

    static const char* const stateWords[] = {trNoop("not started"), trNoop("turning"), trNoop("paused"),
                                             trNoop("stopped")};
    description.quantities = {
        tr("Phase modulation now"),
        columnsOf({{tr("Modulation index m"), ""}, {tr("Phasors"), ""}, {tr("Tone phase"), tr("turns")}}),
        {{shownValue(modulationIndex, index), wordsValue(tr(stateWords[state])), drawnValue(turns)}}};

    description.table = {
        formatted(tr("Carrier (order 0) and sidebands at m = %s; the lower sideband of order n "
                     "is (-1)^n times the upper"),
                  index.c_str()),
        columnsOf({{tr("Order n"), ""},
                   {tr("Amplitude Jn(m)"), tr("relative to the unmodulated carrier")},
                   {tr("Level"), tr("dB relative to the unmodulated carrier")}}),
        {}};
    for (int n = 0; n <= highestOrder; ++n) {
        const double j = besselJn(n, modulationIndex);
        description.table.rows.push_back({countValue(n), drawnValue(j), drawnValue(levelOf(j))});
    }
}
