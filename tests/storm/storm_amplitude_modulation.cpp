// The storm against either build of amplitude-modulation: the sweep's time index a multiple of 3 up to
// one step past its limit, the vector phase a multiple of 3 (ENTER after the end of a sweep turns the
// vectors by one step each time), the sidebands within 10 ... 200 % AM, flags 0 or 1.
// F1 keeps the modulation depth by design; the build that waits for ENTER then shows its first picture.
#include "controller.h"
#include "storm.h"

namespace {

void checkState() {
    storm::stormCheck(sweepTime >= 0 && sweepTime % 3 == 0 && sweepTime <= sweepLimit + 3,
                      "the sweep's time index is a multiple of 3 within the sweep");
    storm::stormCheck(vectorPhase >= 0 && vectorPhase % 3 == 0,
                      "the vector phase is a whole number of steps");
    storm::stormCheck(sidebandAmplitude >= 0.05 - 1e-9 && sidebandAmplitude <= 1.0 + 1e-9,
                      "the sidebands stay within 10 ... 200 % AM");
    storm::stormCheck((running == 0 || running == 1) && (traceDrawing == 0 || traceDrawing == 1),
                      "the flags are 0 or 1");
}

void prepareRestart() {
    sidebandAmplitude = 0.25;
}

}  // namespace

int main(int argc, char** argv) {
    // Before WinMain `running` holds the build's start value: 0 in the build that waits for ENTER, whose
    // restart is a fresh start; the other sweeps at once, so its picture depends on the time.
    const bool waitsForEnter = running == 0;
    return storm::runStorm(argc, argv,
                           {STORM_PROGRAM_NAME, VK_F2, checkState, waitsForEnter ? prepareRestart : nullptr});
}
