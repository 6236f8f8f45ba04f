// The capture tests' helpers (see capture_run.h).
#include "capture_run.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/headless/headless.h"

// Runs the capture command as a child process with its output streams sent to scratch files, and
// decodes the pictures it writes into surfaces, each colour packed with red in the low byte. GIF
// frames are drawn in order onto one screen, and each returned frame carries its colour table and
// a map of the frame that last wrote each pixel. The comparison at the end follows that map back
// to the right table to decide whether a differing pixel is an allowed approximation.
extern char** environ;

namespace capturetest {

namespace {

// Starts the command with its standard output and error going to the two files.
pid_t start(const std::string& command, const std::vector<std::string>& arguments, const std::string& outPath,
            const std::string& errPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words{command};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        child = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

}  // namespace

CommandResult runCapture(const std::vector<std::string>& arguments) {
    return runCommand(MODLAB_CAPTURE_COMMAND, arguments);
}

CommandResult runCommand(const std::string& command, const std::vector<std::string>& arguments) {
    ScratchFolder streams;
    const std::string outPath = streams.path("out"), errPath = streams.path("err");
    CommandResult result;
    if (const pid_t child = start(command, arguments, outPath, errPath); child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

pid_t startCapture(const std::vector<std::string>& arguments) {
    return start(MODLAB_CAPTURE_COMMAND, arguments, "/dev/null", "/dev/null");
}

std::string enginePath(const std::string& program) {
    return std::string(MODLAB_CAPTURE_ENGINE_DIR) + "/" + program + "-capture";
}

ScratchFolder::ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/capture-test-XXXXXX";
    // mkdtemp replaces the X's in place, so after success `pattern` is the name of the new folder.
    folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    EXPECT_FALSE(folder_.empty()) << "cannot make a scratch folder";
}

ScratchFolder::~ScratchFolder() {
    // With an error_code, a failed removal is reported here instead of thrown, and an exception
    // leaving a destructor would end the test program.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

std::vector<std::string> ScratchFolder::entries() const {
    std::vector<std::string> names;
    // The iterator leaves out "." and "..", does not descend into subfolders and gives names in no
    // fixed order, so callers should compare them as a set.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened yields an empty string, just like an empty file.
    bytes << file.rdbuf();
    return bytes.str();
}

Surface readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return Surface();
    }
    // Setting the format after the header is read makes libpng convert to three bytes per pixel.
    // Row stride 0 below means rows without padding, which the index (y * width + x) * 3 relies
    // on.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        return Surface();
    }
    Surface picture(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const png_byte* p =
                &rgb[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3];
            picture.pixel(x, y) = static_cast<modlab::gdi::Color>(p[0] | p[1] << 8 | p[2] << 16);
        }
    }
    return picture;
}

std::vector<GifFrame> readGif(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        return {};
    }
    std::vector<GifFrame> frames;
    if (DGifSlurp(gif) == GIF_OK) {
        Surface screen(gif->SWidth, gif->SHeight, 0);
        // -1 marks a pixel that no frame has written yet; it still shows the screen's initial 0.
        std::vector<int> writtenBy(static_cast<std::size_t>(screen.width()) * screen.height(), -1);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            GraphicsControlBlock control{};
            // No index equals NO_TRANSPARENT_COLOR, so a frame without a control block draws all
            // its pixels. A block left at zero would make index 0 transparent.
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &control);
            const ColorMapObject* colours =
                image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
            const GifImageDesc& area = image.ImageDesc;
            for (int y = 0; y < area.Height; ++y) {
                for (int x = 0; x < area.Width; ++x) {
                    const int index = image.RasterBits[y * area.Width + x];
                    // A skipped pixel keeps both its earlier colour and its earlier writer, so it
                    // is later judged by the table of the frame that really drew it.
                    if (index == control.TransparentColor || !screen.contains(area.Left + x, area.Top + y)) {
                        continue;
                    }
                    const GifColorType& c = colours->Colors[index];
                    screen.pixel(area.Left + x, area.Top + y) =
                        static_cast<modlab::gdi::Color>(c.Red | c.Green << 8 | c.Blue << 16);
                    writtenBy[static_cast<std::size_t>(area.Top + y) * screen.width() + area.Left + x] = i;
                }
            }
            std::vector<modlab::gdi::Color> table;
            for (int entry = 0; entry < colours->ColorCount; ++entry) {
                const GifColorType& c = colours->Colors[entry];
                table.push_back(static_cast<modlab::gdi::Color>(c.Red | c.Green << 8 | c.Blue << 16));
            }
            // The screen and the writer map are copied, so later frames do not change this one.
            frames.push_back(GifFrame{screen, control.DelayTime, table, writtenBy});
        }
    }
    DGifCloseFile(gif, &error);
    return frames;
}

void expectSameUpToApproximatedColours(const std::vector<GifFrame>& frames, std::size_t index,
                                       const Surface& exact, const std::string& name) {
    ASSERT_LT(index, frames.size()) << name;
    const Surface& gifFrame = frames[index].picture;
    ASSERT_EQ(gifFrame.width(), exact.width()) << name;
    ASSERT_EQ(gifFrame.height(), exact.height()) << name;
    const auto distance = [](modlab::gdi::Color a, modlab::gdi::Color b) {
        long sum = 0;
        for (int shift : {0, 8, 16}) {
            // The casts come before the subtraction so that a negative difference stays negative.
            const long d = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    // A pixel shown as another colour is right when its frame's table lacks the exact colour and no
    // colour of that table is nearer to it than the one shown.
    const auto approximates = [&](modlab::gdi::Color want, modlab::gdi::Color got, int writer) {
        if (writer < 0) {
            return false;
        }
        const std::vector<modlab::gdi::Color>& table = frames[static_cast<std::size_t>(writer)].table;
        // For want 0x10 and got 0x14 the squared distance is 16; a table entry 0x0D, at distance
        // 9, would make this false. An entry equally near is accepted.
        return std::all_of(table.begin(), table.end(), [&](modlab::gdi::Color entry) {
            return entry != want && distance(want, entry) >= distance(want, got);
        });
    };
    for (int y = 0; y < exact.height(); ++y) {
        for (int x = 0; x < exact.width(); ++x) {
            const modlab::gdi::Color want = exact.pixel(x, y), got = gifFrame.pixel(x, y);
            const int writer = frames[index].writtenBy[static_cast<std::size_t>(y) * exact.width() + x];
            if (want != got && !approximates(want, got, writer)) {
                expectSamePicture(gifFrame, exact, name);
                ADD_FAILURE() << name << ": first wrong pixel at " << x << "," << y;
                return;
            }
        }
    }
}

}  // namespace capturetest
