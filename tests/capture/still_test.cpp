// A picture from modulation-lab-capture equals, pixel for pixel, the program's window in the same state
// reached through the window layer's scripted input on the headless backend, the open dialog drawn over
// it at its template's place. Built once per program (CAPTURE_PROGRAM names it); each case states the
// times the script's keys fall on, so the timing rule is checked too. A reference picture is read 1 ms
// after the script ends, at a time when nothing is due, once the program has handled what came before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "capture_run.h"
#include "program_run.h"
#include "user/dialog/controls.h"
#include "user/dialog/dialog_template.h"
#include "user/user.h"
#include "win32.h"

namespace {

using capturetest::Surface;

struct StillCase {
    const char* program;
    const char* script;
    int width, height;
    std::vector<std::pair<int, int>> keys;  // virtual milliseconds, key
    int endMilliseconds;
};

const std::vector<StillCase>& stillCases() {
    static const std::vector<StillCase> cases{
        // The phasors run for a second, then F2 pauses them and opens the dialog.
        {"phase-modulation",
         "Up*10 Enter; wait 1.02s F2",
         984,
         661,
         {{0, VK_UP},
          {100, VK_UP},
          {200, VK_UP},
          {300, VK_UP},
          {400, VK_UP},
          {500, VK_UP},
          {600, VK_UP},
          {700, VK_UP},
          {800, VK_UP},
          {900, VK_UP},
          {1000, VK_RETURN},
          {2020, VK_F2}},
         2020},
        // Another size; the picture depends on there being exactly one paint since start.
        {"ccdf", "Up*3 Down", 800, 600, {{0, VK_UP}, {100, VK_UP}, {200, VK_UP}, {300, VK_DOWN}}, 300},
        // A sweep at 30 %, paused after a second.
        {"amplitude-modulation",
         "Down*4 Enter wait 1s Enter",
         984,
         661,
         {{0, VK_DOWN}, {100, VK_DOWN}, {200, VK_DOWN}, {300, VK_DOWN}, {400, VK_RETURN}, {1400, VK_RETURN}},
         1400},
        // The sweep that starts by itself, two seconds in, paused by F2 and the dialog open over it.
        {"amplitude-modulation-long", "wait 2s F2", 984, 661, {{2000, VK_F2}}, 2000},
        // Paused three seconds into its run.
        {"angle-modulation", "wait 3.01s Enter", 640, 480, {{3010, VK_RETURN}}, 3010},
        // Started, then the dialog opened with F3 (which pauses the run).
        {"angle-modulation-b", "Enter wait 1.51s F3", 984, 661, {{0, VK_RETURN}, {1510, VK_F3}}, 1510},
    };
    return cases;
}

const StillCase& thisProgramsCase() {
    for (const StillCase& c : stillCases()) {
        if (std::string(c.program) == CAPTURE_PROGRAM) {
            return c;
        }
    }
    throw std::logic_error("no still case for " CAPTURE_PROGRAM);
}

// The main window with the open dialog's client area over it, where its template places it.
Surface desktopPicture() {
    const HWND window = modlab::user::mainWindow();
    Surface picture = *modlab::user::windowSurface(window);
    const HWND dialog = modlab::user::activeDialog();
    if (dialog == nullptr) {
        return picture;
    }
    const Surface& box = *modlab::user::windowSurface(dialog);
    const modlab::dialog::DialogFont* font = modlab::dialog::dialogFontOf(dialog);
    const modlab::dialog::DialogTemplate* layout = modlab::dialog::findDialogTemplate(101);
    const int left = font->toPixelsX(layout->rect.x);
    const int top = font->toPixelsY(layout->rect.y);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            if (picture.contains(left + x, top + y)) {
                picture.pixel(left + x, top + y) = box.pixel(x, y);
            }
        }
    }
    return picture;
}

TEST(CAPTURE_SUITE, StillEqualsTheWindowInTheSameStateReachedByScriptedInput) {
    const StillCase& still = thisProgramsCase();

    modlab::headless::Options options;  // the frame of a 1000 x 700 window leaves the case's client size
    options.frameRight = 1000 - options.frameLeft - still.width;
    options.frameBottom = 700 - options.frameTop - still.height;
    auto& host = modlab::headless::installHeadlessBackend(options);
    for (const auto& [at, key] : still.keys) {
        host.pressKey(at, key);
    }
    Surface expected;
    host.at(still.endMilliseconds + 1, [&] {
        expected = desktopPicture();
        host.requestQuit(host.nowMilliseconds());
    });
    runProgram();
    ASSERT_EQ(expected.width(), still.width);

    capturetest::ScratchFolder folder;
    const std::string output = folder.path("still.png");
    const auto run =
        capturetest::runCapture({still.program, "-o", output, "--script", still.script, "--size",
                                 std::to_string(still.width) + "x" + std::to_string(still.height)});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    expectSamePicture(capturetest::readPng(output), expected, std::string(still.program) + "_still");
}

}  // namespace
