// What the capture command writes: the same bytes every time, whole-factor enlargement, animations
// read back through giflib (one frame per picture time while the window changes, a still stretch merged
// into one frame, delays that add up to the duration without drift, and frames that equal the stills
// taken at the same virtual times), the numbered pictures of --changes, and a program at rest watched
// through an hour at once, but never past a key its script has yet to press.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "capture_run.h"

namespace {

using capturetest::runCapture;
using capturetest::Surface;

Surface enlarged(const Surface& picture, int scale) {
    Surface large(picture.width() * scale, picture.height() * scale);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            large.pixel(x, y) = picture.pixel(x / scale, y / scale);
        }
    }
    return large;
}

TEST(CaptureOutput, TheSameCommandWritesTheSameBytes) {
    capturetest::ScratchFolder folder;
    for (const char* name : {"a.png", "b.png"}) {
        ASSERT_EQ(
            runCapture({"phase-modulation", "-o", folder.path(name), "--script", "Up*20 Enter wait 1s F2"})
                .exitStatus,
            0);
    }
    EXPECT_EQ(capturetest::readBytes(folder.path("a.png")), capturetest::readBytes(folder.path("b.png")));
    for (const char* name : {"a.gif", "b.gif"}) {
        ASSERT_EQ(runCapture({"angle-modulation", "-o", folder.path(name), "--duration", "1s", "--fps", "20"})
                      .exitStatus,
                  0);
    }
    EXPECT_EQ(capturetest::readBytes(folder.path("a.gif")), capturetest::readBytes(folder.path("b.gif")));
}

TEST(CaptureOutput, ScaleEnlargesEveryPixelToASquare) {
    capturetest::ScratchFolder folder;
    const std::vector<std::string> common{"--size", "300x200", "--script", "Up*5"};
    auto run = [&](const std::string& name, const char* scale) {
        std::vector<std::string> arguments{"ccdf", "-o", folder.path(name), "--scale", scale};
        arguments.insert(arguments.end(), common.begin(), common.end());
        return runCapture(arguments).exitStatus;
    };
    ASSERT_EQ(run("one.png", "1"), 0);
    ASSERT_EQ(run("three.png", "3"), 0);
    ASSERT_EQ(run("one.gif", "1"), 0);
    ASSERT_EQ(run("two.gif", "2"), 0);
    const Surface one = capturetest::readPng(folder.path("one.png"));
    ASSERT_EQ(one.width(), 300);
    expectSamePicture(capturetest::readPng(folder.path("three.png")), enlarged(one, 3), "scale_png");
    const auto small = capturetest::readGif(folder.path("one.gif"));
    const auto large = capturetest::readGif(folder.path("two.gif"));
    ASSERT_EQ(small.size(), 1u);
    ASSERT_EQ(large.size(), 1u);
    capturetest::expectSameUpToApproximatedColours(small, 0, one, "gif_equals_png");
    expectSamePicture(large[0].picture, enlarged(small[0].picture, 2), "scale_gif");
}

// The sweep changes the window every 3 ms, so at 30 frames a second every frame differs from the one
// before: 30 frames for a second, shown 3 or 4 hundredths each, each starting at the hundredth nearest
// to k/30 s, and each equal to the still taken that long after the script.
TEST(CaptureOutput, AnAnimationHasOneFramePerPictureTimeAlignedWithTheVirtualClock) {
    capturetest::ScratchFolder folder;
    const std::vector<std::string> common{"amplitude-modulation-long", "--size", "400x300", "--script",
                                          "wait 1s"};
    auto arguments = common;
    arguments.insert(arguments.end(), {"-o", folder.path("sweep.gif"), "--duration", "1s", "--fps", "30"});
    ASSERT_EQ(runCapture(arguments).exitStatus, 0);
    const auto frames = capturetest::readGif(folder.path("sweep.gif"));
    ASSERT_EQ(frames.size(), 30u);
    int start = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(start, (200 * static_cast<int>(k) + 30) / 60) << "frame " << k;
        start += frames[k].delayCentiseconds;
    }
    EXPECT_EQ(start, 100);

    int frameStart = 0;
    for (std::size_t k = 0; k < frames.size(); frameStart += frames[k++].delayCentiseconds) {
        if (k != 0 && k != 1 && k != 17 && k != 29) {
            continue;
        }
        auto still = common;
        still.back() = "wait " + std::to_string(1000 + 10 * frameStart) + "ms";
        still.insert(still.end(), {"-o", folder.path("still.png")});
        ASSERT_EQ(runCapture(still).exitStatus, 0);
        capturetest::expectSameUpToApproximatedColours(
            frames, k, capturetest::readPng(folder.path("still.png")), "sweep_frame_" + std::to_string(k));
    }
}

TEST(CaptureOutput, AWindowThatDoesNotChangeIsOneFrameForTheWholeDuration) {
    capturetest::ScratchFolder folder;
    // angle-modulation-b waits for Enter: nothing moves.
    ASSERT_EQ(
        runCapture({"angle-modulation-b", "-o", folder.path("still.gif"), "--duration", "3s", "--fps", "25"})
            .exitStatus,
        0);
    const auto frames = capturetest::readGif(folder.path("still.gif"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].delayCentiseconds, 300);
}

// angle-modulation's timer ticks every 50 ms and every tick moves its picture: the changes after a
// script ending at 1 s are the stills at 1 s, 1.05 s, 1.1 s, ..., each shown until just before the
// next tick. The numbered pictures are all that is left in the folder.
TEST(CaptureOutput, ChangesAreEachNewPictureFromTheEndOfTheScriptOn) {
    capturetest::ScratchFolder folder;
    const std::vector<std::string> common{"angle-modulation", "--size", "400x300"};
    auto still = [&](int milliseconds) {
        auto arguments = common;
        arguments.insert(arguments.end(), {"-o", folder.path("still.png"), "--script",
                                           "wait " + std::to_string(milliseconds) + "ms"});
        EXPECT_EQ(runCapture(arguments).exitStatus, 0);
        const Surface picture = capturetest::readPng(folder.path("still.png"));
        std::filesystem::remove(folder.path("still.png"));
        return picture;
    };
    auto arguments = common;
    arguments.insert(arguments.end(),
                     {"-o", folder.path("tick-%d.png"), "--changes", "4", "--script", "wait 1s"});
    ASSERT_EQ(runCapture(arguments).exitStatus, 0);
    auto left = folder.entries();
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
              (std::set<std::string>{"tick-0.png", "tick-1.png", "tick-2.png", "tick-3.png"}));
    for (int k = 0; k < 4; ++k) {
        const Surface change = capturetest::readPng(folder.path("tick-" + std::to_string(k) + ".png"));
        const std::string name = "change_" + std::to_string(k);
        expectSamePicture(change, still(1000 + 50 * k), name + "_at_its_tick");
        expectSamePicture(change, still(1049 + 50 * k), name + "_until_the_next");
    }
}

// A window at rest is one picture however long it is watched; --scale enlarges it as it does a still.
TEST(CaptureOutput, AWindowAtRestIsOneChange) {
    capturetest::ScratchFolder folder;
    // amplitude-modulation sweeps only after Enter.
    ASSERT_EQ(
        runCapture({"amplitude-modulation", "-o", folder.path("still.png"), "--script", "Up*3"}).exitStatus,
        0);
    ASSERT_EQ(runCapture({"amplitude-modulation", "-o", folder.path("rest-%d.png"), "--changes", "5",
                          "--duration", "2s", "--scale", "2", "--script", "Up*3"})
                  .exitStatus,
              0);
    auto left = folder.entries();
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
              (std::set<std::string>{"still.png", "rest-0.png"}));
    expectSamePicture(capturetest::readPng(folder.path("rest-0.png")),
                      enlarged(capturetest::readPng(folder.path("still.png")), 2), "rest_scaled");
}

// ccdf waits with no timer from its first paint on: at rest, it is still seen only once the key a second
// later has been pressed, as pressed at once.
TEST(CaptureOutput, AProgramAtRestIsSeenAfterTheKeysItsScriptPressesLater) {
    capturetest::ScratchFolder folder;
    for (const auto& [name, script] :
         {std::pair{"first", ""}, {"at_once", "Up*3"}, {"later", "wait 1s Up*3"}}) {
        ASSERT_EQ(runCapture({"ccdf", "-o", folder.path(std::string(name) + ".png"), "--script", script})
                      .exitStatus,
                  0);
    }
    const Surface later = capturetest::readPng(folder.path("later.png"));
    expectSamePicture(later, capturetest::readPng(folder.path("at_once.png")), "rest_until_key");
    EXPECT_NE(later.pixels(), capturetest::readPng(folder.path("first.png")).pixels());
}

// ccdf never changes after its first paint and waits with no timer: an hour of it is watched at once
// (the test's time-out is the guard; looking at every millisecond took about 20 minutes at this size),
// with the same pictures as a second, numbered and animated; the animation's still hour goes on in empty
// frames of the longest delay a GIF holds.
TEST(CaptureOutput, AProgramAtRestIsWatchedThroughAnHourAtOnce) {
    capturetest::ScratchFolder folder;
    const std::vector<std::string> common{"ccdf", "--size", "1200x1000", "--script", "Up*5 F2"};
    auto run = [&](std::vector<std::string> options) {
        options.insert(options.begin(), common.begin(), common.end());
        const auto result = runCapture(options);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
    };
    run({"-o", folder.path("hour-%d.png"), "--changes", "2", "--duration", "3600s"});
    run({"-o", folder.path("second-%d.png"), "--changes", "2", "--duration", "1s"});
    run({"-o", folder.path("hour.gif"), "--duration", "3600s", "--fps", "50"});
    auto left = folder.entries();
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
              (std::set<std::string>{"hour-0.png", "second-0.png", "hour.gif"}));
    EXPECT_EQ(capturetest::readBytes(folder.path("hour-0.png")),
              capturetest::readBytes(folder.path("second-0.png")));
    const auto frames = capturetest::readGif(folder.path("hour.gif"));
    ASSERT_EQ(frames.size(), 6u);  // 360000 hundredths in delays of at most 65535
    int shown = 0;
    for (const auto& frame : frames) {
        shown += frame.delayCentiseconds;
        capturetest::expectSameUpToApproximatedColours(
            frames, &frame - frames.data(), capturetest::readPng(folder.path("hour-0.png")), "hour_gif");
    }
    EXPECT_EQ(shown, 360000);
}

}  // namespace
