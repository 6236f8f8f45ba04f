// The headless backend itself: the performance counter on the virtual clock, the missing counter, the
// message box answers, screen metrics and the PNG writer.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "recording_window.h"

namespace modlab::user::testing {
namespace {

using HeadlessTest = RecordingWindowTest;

// The limits can be tight because the time measured is virtual and not the machine's: at
// 10,000,000 counts a second, one millisecond is exactly 10,000 counts.
TEST_F(HeadlessTest, PerformanceCounterRunsOnTheVirtualClock) {
    LARGE_INTEGER frequency{};
    ASSERT_EQ(QueryPerformanceFrequency(&frequency), TRUE);
    EXPECT_EQ(frequency.QuadPart, 10'000'000);
    LARGE_INTEGER before{}, after{};
    ASSERT_EQ(QueryPerformanceCounter(&before), TRUE);
    ASSERT_EQ(QueryPerformanceCounter(&after), TRUE);
    EXPECT_GT(after.QuadPart, before.QuadPart);  // every read moves the clock on
    EXPECT_GE(before.QuadPart,
              frequency.QuadPart);  // counts from the machine's start, so a first step is due

    // With no handles and no input the wait lasts its full 3 ms, or 30,000 counts. The 100 counts
    // allowed above that, 10 microseconds, leave room for the small advance each counter read
    // makes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 3, QS_ALLINPUT);
    QueryPerformanceCounter(&after);
    EXPECT_GE(after.QuadPart - before.QuadPart, 30'000);
    EXPECT_LT(after.QuadPart - before.QuadPart, 30'100);
}

// A suspended machine: across the leap a 50 ms timer fires once, not once per period it missed.
TEST_F(HeadlessTest, ClockJumpFiresAnOverdueTimerOnce) {
    const HWND hwnd = createWindow();
    ASSERT_NE(SetTimer(hwnd, 1, 50, nullptr), 0u);
    host->jumpClock(120, 3'600'000);
    std::size_t ticksBefore = 0;
    // Counts the timer messages recorded so far, so the difference between two calls is the number
    // that arrived between them. That holds only while nothing clears the record in between.
    const auto ticks = [] {
        return static_cast<std::size_t>(std::count_if(
            recorded.begin(), recorded.end(), [](const Recorded& r) { return r.message == WM_TIMER; }));
    };
    // After the leap this step and the tick due at 150 ms are both overdue. The step has to run
    // first, so that it counts only the ticks before the leap.
    host->at(121, [&] { ticksBefore = ticks(); });
    // This is 20 ms after the leap ends at 3,600,120 ms, less than one 50 ms period, so a second
    // tick here could only be a missed one made up.
    host->at(3'600'140, [&] {
        EXPECT_GE(host->nowMilliseconds(), 3'600'120);
        EXPECT_EQ(ticks() - ticksBefore, 1u);
        DestroyWindow(hwnd);
    });
    recorded.clear();
    runLoop();
    // The count starts at 0, so this also fails if the step at 121 ms never ran.
    EXPECT_EQ(ticksBefore, 2u);  // at 50 and 100 ms
}

class NoCounterTest : public RecordingWindowTest {
  protected:
    headless::Options options() const override {
        headless::Options o;
        o.hasPerformanceCounter = false;
        return o;
    }
};

TEST_F(NoCounterTest, BothCounterCallsFailWithZero) {
    LARGE_INTEGER value;
    // The value 99 shows that the failing call itself writes the 0; it is set again below because
    // the first call has already cleared it.
    value.QuadPart = 99;
    EXPECT_EQ(QueryPerformanceFrequency(&value), FALSE);
    EXPECT_EQ(value.QuadPart, 0);
    value.QuadPart = 99;
    EXPECT_EQ(QueryPerformanceCounter(&value), FALSE);
    EXPECT_EQ(value.QuadPart, 0);
}

TEST_F(HeadlessTest, MessageBoxesTakeTheScriptedAnswersThenCancel) {
    HWND window = createWindow();
    // One answer serves two boxes: the first uses up IDRETRY, and the second finds none left and
    // gets IDCANCEL. Both are still recorded.
    host->answerMessageBoxes({IDRETRY});
    EXPECT_EQ(MessageBoxA(window, "Too many", "Title", MB_ICONEXCLAMATION | MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(MessageBoxA(window, "Too many", "Title", MB_ICONEXCLAMATION | MB_RETRYCANCEL), IDCANCEL);
    ASSERT_EQ(host->shownMessageBoxes().size(), 2u);
    EXPECT_EQ(host->shownMessageBoxes()[0].text, "Too many");
    EXPECT_EQ(host->shownMessageBoxes()[0].caption, "Title");
    EXPECT_EQ(host->shownMessageBoxes()[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION | MB_RETRYCANCEL));
}

TEST_F(HeadlessTest, ScreenMetricsAndStockResources) {
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 720);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

// Reads an 8-bit RGB PNG back into COLORREF values.
gdi::Surface readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    // The format is set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it for the buffer size.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) << image.message;
    gdi::Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            // Rows are packed with three bytes a pixel: in the 7 x 3 image below, pixel (6, 2)
            // starts at (2 * 7 + 6) * 3 = 60, the last three of 63 bytes.
            const png_byte* p =
                &bytes[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3];
            surface.pixel(x, y) = RGB(p[0], p[1], p[2]);
        }
    }
    return surface;
}

TEST(WritePng, ReadsBackEqualAndFailsCleanly) {
    gdi::Surface surface(7, 3);
    surface.pixel(0, 0) = RGB(255, 0, 0);
    surface.pixel(6, 2) = RGB(1, 2, 3);
    surface.pixel(3, 1) = RGB(0, 128, 255);
    auto directory = std::filesystem::temp_directory_path() / ("modlab-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::string path = (directory / "image.png").string();

    ASSERT_TRUE(headless::writePng(surface, path));
    EXPECT_EQ(readPng(path).pixels(), surface.pixels());

    // A failure says why in errno, and prints nothing of its own.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(headless::writePng(gdi::Surface(0, 0), (directory / "empty.png").string()));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(headless::writePng(surface, (directory / "missing" / "image.png").string()));
    EXPECT_EQ(errno, ENOENT);
    if (std::filesystem::exists("/dev/full")) {
        // The temporary file on a full disk, with pixels that do not compress, so that libpng itself
        // meets the failure.
        std::filesystem::create_symlink("/dev/full", directory / "full.png.partial");
        gdi::Surface noise(300, 300);
        std::uint32_t seed = 1;
        for (gdi::Color& pixel : noise.pixels()) {
            seed = seed * 1664525u + 1013904223u;
            pixel = seed >> 8;
        }
        EXPECT_FALSE(headless::writePng(noise, (directory / "full.png").string()));
        EXPECT_EQ(errno, ENOSPC);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Only the finished image is left: no temporary files.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()),
        1);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace modlab::user::testing
