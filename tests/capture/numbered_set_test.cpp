// A numbered set of --changes is written whole or not at all: whatever stops one picture from going to
// its place (a folder in the way, a name too long for the file system, a %d in the folder) leaves every
// file as it was and adds none; pictures left from an earlier, longer run are kept. Below the command,
// the moving into place itself undoes a set whose move fails halfway.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "capture_run.h"
#include "file_set.h"

namespace {

using capturetest::readBytes;

struct SetCase {
    std::string what;
    std::vector<std::string> earlier;  // files there before, each holding its own name
    std::vector<std::string> folders;  // folders there before
    std::string output;
    int changes = 0;
    int exitStatus = 0;
    std::string says;                  // in the one line printed on a failure
    std::vector<std::string> written;  // the places of new pictures afterwards
};

TEST(CaptureNumberedSet, IsWrittenWholeOrNotAtAll) {
    const std::string longStem(249, 'a');  // "-9.png" still fits in a name of 255 bytes, "-10.png" does not
    const SetCase cases[] = {
        {"a folder in the way",
         {"step-0.png"},
         {"step-1.png"},
         "step-%d.png",
         4,
         2,
         "step-1.png: it is a folder",
         {}},
        {"a name too long",
         {longStem + "-0.png"},
         {},
         longStem + "-%d.png",
         12,
         2,
         longStem + "-10.png: File name too long",
         {}},
        {"a %d in the folder", {}, {"a-%d"}, "a-%d/step-%d.png", 2, 2, "not in its folder", {}},
        {"earlier files of a longer run",
         {"step-0.png", "step-1.png", "step-2.png", "step-3.png", "step-4.png"},
         {},
         "step-%d.png",
         3,
         0,
         "",
         {"step-0.png", "step-1.png", "step-2.png"}},
    };
    for (const SetCase& c : cases) {
        capturetest::ScratchFolder folder;
        for (const std::string& name : c.earlier) {
            std::ofstream(folder.path(name)) << name;
        }
        for (const std::string& name : c.folders) {
            std::filesystem::create_directory(folder.path(name));
        }
        // angle-modulation's picture moves at each 50 ms tick, so every picture is a change.
        const auto run =
            capturetest::runCapture({"angle-modulation", "--size", "200x150", "--script", "wait 1s", "-o",
                                     folder.path(c.output), "--changes", std::to_string(c.changes)});
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.what << ": " << run.err;
        if (c.exitStatus == 0) {
            EXPECT_EQ(run.err, "") << c.what;
        } else {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
        }
        std::set<std::string> expected(c.earlier.begin(), c.earlier.end());
        expected.insert(c.folders.begin(), c.folders.end());
        expected.insert(c.written.begin(), c.written.end());
        const auto left = folder.entries();
        EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), expected) << c.what;
        for (const std::string& name : c.written) {
            EXPECT_EQ(capturetest::readPng(folder.path(name)).width(), 200) << c.what << ": " << name;
        }
        for (const std::string& name : c.earlier) {
            if (std::find(c.written.begin(), c.written.end(), name) == c.written.end()) {
                EXPECT_EQ(readBytes(folder.path(name)), name) << c.what << ": " << name << " was changed";
            }
        }
        for (const std::string& name : c.folders) {
            EXPECT_TRUE(std::filesystem::is_empty(folder.path(name))) << c.what << ": " << name;
        }
    }
}

// Two finished files, new-a and new-b, in a private folder; an earlier file at a's place and at c's.
class CaptureFileSet : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(aside);
        std::ofstream(aside + "/new-a") << "new a";
        std::ofstream(aside + "/new-b") << "new b";
        std::ofstream(folder.path("a")) << "old a";
        std::ofstream(folder.path("c")) << "old c";
    }
    modlab::capture::FileMove move(const std::string& finished, const std::string& place) const {
        return {aside + "/" + finished, folder.path(place), aside};
    }

    capturetest::ScratchFolder folder;
    const std::string aside = folder.path("private");
};

TEST_F(CaptureFileSet, EveryFileGoesToItsPlaceReplacingAnEarlierOne) {
    EXPECT_EQ(modlab::capture::moveAllIntoPlace({move("new-a", "a"), move("new-b", "b")}), "");
    EXPECT_EQ(readBytes(folder.path("a")), "new a");
    EXPECT_EQ(readBytes(folder.path("b")), "new b");
}

TEST_F(CaptureFileSet, AMoveThatFailsHalfwayPutsEveryPlaceBack) {
    // The third file is missing, so its move fails after the first two have been made.
    EXPECT_EQ(
        modlab::capture::moveAllIntoPlace({move("new-a", "a"), move("new-b", "b"), move("missing", "c")}),
        "cannot write " + folder.path("c") + ": No such file or directory");
    EXPECT_EQ(readBytes(folder.path("a")), "old a");
    EXPECT_FALSE(std::filesystem::exists(folder.path("b")));
    EXPECT_EQ(readBytes(folder.path("c")), "old c");
}

}  // namespace
