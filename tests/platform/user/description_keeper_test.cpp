// The description a backend reads (currentDescription): none without a describer; the describer asked
// once however often a backend reads while the program waits or looks at its queue, and again once the
// program may have run, so that what is read is the state as it stands, never an earlier one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "user/backend.h"
#include "win32.h"

namespace modlab {
namespace {

int programState = 0;  // what the describer reads
int describings = 0;   // how often it was asked

void describeState(PictureDescription& description) {
    ++describings;
    description.summary = "state " + std::to_string(programState);
}

TEST(CurrentDescription, IsEmptyWithoutADescriber) {
    headless::installHeadlessBackend();
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(currentDescription(), PictureDescription{});
}

TEST(CurrentDescription, IsMadeOnceForTheReadsOfOneLookAtTheQueueAndAgainAfterTheProgramRan) {
    auto& host = headless::installHeadlessBackend();
    installDescriber(describeState);
    std::vector<std::string> read;
    int describedBeforeTheSecondLook = 0;
    // A backend's reads as the program looks at its queue (the headless backend runs actions then).
    host.at(10, [&] {
        read.push_back(currentDescription().summary);
        read.push_back(currentDescription().summary);
        describedBeforeTheSecondLook = describings;
    });
    host.at(20, [&] { read.push_back(currentDescription().summary); });

    programState = 1;
    MSG message;
    while (read.size() < 2) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    }
    // Between two looks at the queue (a sweep step, a message handled) the state changes.
    programState = 2;
    while (read.size() < 3) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"state 1", "state 1", "state 2"}));
    EXPECT_EQ(describedBeforeTheSecondLook, 1);
    EXPECT_EQ(describings, 2);
}

}  // namespace
}  // namespace modlab
