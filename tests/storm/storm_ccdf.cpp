// The storm against ccdf: the peak criterion within 0.5 ... 4.9, and at most one plotted point for each
// criterion. Its trace changes with every paint, so a restart does not give the first picture again.
#include "controller.h"
#include "storm.h"

namespace {

void checkState() {
    storm::stormCheck(peakCriterion >= 0.5 - 1e-9 && peakCriterion <= 4.9 + 1e-9,
                      "the peak criterion stays within 0.5 ... 4.9");
    storm::stormCheck(plottedPointCount >= 0 && plottedPointCount <= mostPlottedPoints,
                      "at most one plotted point for each criterion");
}

}  // namespace

int main(int argc, char** argv) {
    return storm::runStorm(argc, argv, {STORM_PROGRAM_NAME, VK_F2, checkState, nullptr});
}
