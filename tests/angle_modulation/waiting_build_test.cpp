// The build that waits for ENTER: the still picture until then, and a run from position 0 after it.
#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "controller.h"
#include "picture_checks.h"
#include "program_run.h"
#include "user/user.h"

namespace {

const int width = 984, height = 661;

TEST(AngleModulationWaiting, ShowsTheStillPictureUntilEnter) {
    auto& host = modlab::headless::installHeadlessBackend();
    host.at(1000, [] {
        EXPECT_EQ(running, 0);
        EXPECT_EQ(position, 0);
        EXPECT_EQ(tracePixelCount(screen()), 0);
        expectOneArrowAt(screen(), width / 2, (3 * height) / 4, width / 4);
    });
    host.pressKey(1010, VK_RETURN);
    host.at(1210, [] {
        EXPECT_EQ(running, 1);
        EXPECT_EQ(position, 12);
        EXPECT_GT(tracePixelCount(screen()), 0);
        expectOneArrowAt(screen(), expectedTipX(width, 12), (3 * height) / 4, width / 4);
    });
    host.requestClose(1300);
    EXPECT_EQ(runProgram(), 0);
}

}  // namespace
