// An input storm: one program's real WinMain on the headless backend under a long random script of keys,
// typed characters, mouse and wheel, resizes from 0 x 0 to 16384 x 16384, minimise and restore, the
// supporting-text dialog opened and closed, refused timers and jumps of the clock. Each program has a
// small main() that describes it (storm_<program>.cpp); everything else is here.
#pragma once

namespace storm {

struct Program {
    const char* name;  // for reports
    int dialogKey;     // the key that opens the supporting text
    // Fails (through stormCheck) when a state variable has left its documented range.
    void (*checkState)();
    // Restart with F1 gives the picture of a fresh start; null when it does not (the picture depends on
    // how many paints there have been, or the program runs by itself from the start).
    // The function puts back what F1 keeps by design before it is pressed.
    void (*prepareRestart)();
};

// Reports a broken invariant with the event that broke it, and ends the process with a failure.
void stormCheck(bool condition, const char* what);

// Usage: storm_<program> [--seed N] [--events N] [--huge]. Returns the process's exit code.
int runStorm(int argc, char** argv, const Program& program);

}  // namespace storm
