// The storm against phase-modulation: index within 0 ... 3, the animation step never negative (ENTER after
// the end of a run moves it on by a step each time), flags 0 or 1.
#include "controller.h"
#include "storm.h"

namespace {

void checkState() {
    storm::stormCheck(modulationIndex >= 0.0 && modulationIndex <= 3.0,
                      "the modulation index stays within 0 ... 3");
    storm::stormCheck(stepCount >= 0, "the animation step is never negative");
    storm::stormCheck((atStart == 0 || atStart == 1) && (running == 0 || running == 1),
                      "the flags are 0 or 1");
}

void prepareRestart() {}  // F1 resets everything the picture shows

}  // namespace

int main(int argc, char** argv) {
    return storm::runStorm(argc, argv, {STORM_PROGRAM_NAME, VK_F2, checkState, prepareRestart});
}
