// The capture engine as the front end runs it: it ends with its front end, even one killed outright,
// and takes its private folder with it; and an output it cannot write is one line that names the user's
// file and the reason.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "capture_run.h"

namespace {

using namespace std::chrono_literals;

// Looks every 10 ms until `ready` holds, for at most `limit`; whether it held.
bool waitFor(const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The child of `parent`, or 0 while it has none.
pid_t childOf(pid_t parent) {
    const std::string process = std::to_string(parent);
    std::ifstream children("/proc/" + process + "/task/" + process + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

TEST(CaptureEngine, EndsWithItsFrontEndKilledOutrightAndRemovesItsPrivateFolder) {
    // The engine, orphaned, becomes this process's child, so that this process can wait for its end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    capturetest::ScratchFolder folder;
    // The sweep changes at every step: a thousand large pictures take the engine minutes to write.
    const pid_t frontEnd =
        capturetest::startCapture({"amplitude-modulation-long", "-o", folder.path("sweep-%d.png"),
                                   "--changes", "1000", "--duration", "3600s", "--size", "2048x2048"});
    ASSERT_NE(frontEnd, 0);
    pid_t engine = 0;
    const bool writing = waitFor(
        [&] {
            engine = childOf(frontEnd);
            const auto entries = folder.entries();
            std::error_code error;
            return engine != 0 && entries.size() == 1 &&
                   !std::filesystem::is_empty(folder.path(entries[0]), error) && !error;
        },
        60s);
    kill(frontEnd, SIGKILL);
    waitpid(frontEnd, nullptr, 0);
    ASSERT_TRUE(writing) << "the engine never wrote a picture into its private folder";

    int status = 0;
    const bool ended = waitFor([&] { return waitpid(engine, &status, WNOHANG) == engine; }, 60s);
    if (!ended) {
        kill(engine, SIGKILL);
        waitpid(engine, nullptr, 0);
    }
    EXPECT_TRUE(ended) << "the engine runs on after its front end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "status " << status;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

// Each output the engine writes, on a disk that is full: the file it writes first is made /dev/full.
TEST(CaptureEngine, AnOutputOnAFullDiskIsOneLineWithTheUsersNameAndTheReason) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    capturetest::ScratchFolder folder;
    struct FullCase {
        std::vector<std::string> arguments;
        std::string full;  // the file the engine writes, in the folder
        std::string says;
    };
    const FullCase cases[] = {
        {{"--output", folder.path("still.png"), "--output-name", "still-shown.png"},
         "still.png.partial",
         "cannot write still-shown.png"},
        {{"--output", folder.path("step-%d.png"), "--output-name", "step-shown-%d.png", "--changes", "2"},
         "step-0.png.partial",
         "cannot write step-shown-0.png"},
        {{"--output", folder.path("still.gif"), "--output-name", "still-shown.gif", "--duration", "1s"},
         "still.gif",
         "cannot write still-shown.gif"},
        {{"--texts", folder.path("texts.json"), "--texts-name", "texts-shown.json"},
         "texts.json",
         "cannot write texts-shown.json"},
    };
    for (const FullCase& c : cases) {
        std::filesystem::create_symlink("/dev/full", folder.path(c.full));
        const auto run = capturetest::runCommand(capturetest::enginePath("ccdf"), c.arguments);
        EXPECT_EQ(run.exitStatus, 1) << c.says;
        EXPECT_EQ(run.err, "modulation-lab-capture: " + c.says + ": No space left on device\n");
        std::error_code error;
        std::filesystem::remove(folder.path(c.full), error);
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

}  // namespace
