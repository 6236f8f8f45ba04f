// The storm against either build of angle-modulation: the run's position a whole number of ticks (ENTER
// after the end of a run moves it on by a tick each time), the flag 0 or 1. F1 stops the run and the paint
// never draws a trace, so a restart shows the first picture.
#include "controller.h"
#include "storm.h"

namespace {

void checkState() {
    storm::stormCheck(position >= 0 && position % degreesPerTick == 0,
                      "the position is a whole number of ticks");
    storm::stormCheck(running == 0 || running == 1, "the flag is 0 or 1");
}

void prepareRestart() {}

}  // namespace

int main(int argc, char** argv) {
    return storm::runStorm(argc, argv, {STORM_PROGRAM_NAME, VK_F3, checkState, prepareRestart});
}
