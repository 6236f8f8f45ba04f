// The main() of every capture engine: one program's WinMain on the capture host, its pictures written
// as a PNG, a GIF or one numbered PNG per change, and its visible texts as JSON, to the paths the front
// end gives. Users run
// modulation-lab-capture, which checks the request first; this file holds no program logic and chooses
// no paths.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation_timing.h"
#include "backends/visible_texts_json.h"
#include "capture_host.h"
#include "command_line.h"
#include "gif_writer.h"

using namespace modlab;
using namespace modlab::capture;

namespace {

constexpr int exitFailed = 1;
constexpr int exitBadInput = 2;

int fail(int status, const std::string& what) {
    std::fprintf(stderr, "modulation-lab-capture: %s\n", what.c_str());
    return status;
}

gdi::Surface enlarged(const gdi::Surface& picture, int scale) {
    gdi::Surface large(picture.width() * scale, picture.height() * scale);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            large.pixel(x, y) = picture.pixel(x / scale, y / scale);
        }
    }
    return large;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool writeText(const std::string& text, const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
        return false;
    }
    return std::fclose(file.release()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), false);
    if (parsed.action != ParsedCommandLine::Action::Capture) {
        return fail(exitBadInput,
                    parsed.action == ParsedCommandLine::Action::Error
                        ? parsed.error
                        : "a capture engine takes a checked request from modulation-lab-capture");
    }
    const CaptureRequest& request = parsed.request;
    const bool animated = request.format == ImageFormat::Gif;
    // Changes are looked for every millisecond: no step or tick of the programs comes more often.
    const bool watched = request.changes > 0;
    const bool picturesWanted = !request.output.empty();

    std::vector<std::int64_t> pictureTimes;
    const std::int64_t frames = animated  ? frameCount(request.durationMilliseconds, request.fps)
                                : watched ? request.durationMilliseconds
                                          : 1;
    for (std::int64_t k = 0; k < frames; ++k) {
        pictureTimes.push_back(request.script.endMilliseconds +
                               (animated ? frameMilliseconds(k, request.fps) : k));
    }

    std::unique_ptr<std::FILE, FileCloser> gifFile;
    std::optional<GifWriter> gif;
    if (animated) {
        gifFile.reset(std::fopen(request.output.c_str(), "wb"));
        if (!gifFile) {
            return fail(exitFailed, "cannot write " + request.output);
        }
        gif.emplace(gifFile.get(), request.width, request.height, request.scale);
    }
    // A still, enlarged to the requested scale.
    auto writeStill = [&](const gdi::Surface& picture, const std::string& path) {
        return headless::writePng(request.scale == 1 ? picture : enlarged(picture, request.scale), path);
    };
    gdi::Surface still;
    int changesWritten = 0;
    std::string unwritten;
    std::string texts;  // the visible texts of the first picture, when the script ends
    auto sink = [&](const gdi::Surface& picture, std::size_t index) {
        if (index == 0 && !request.textsOutput.empty()) {
            texts = visibleTextsJson(picture.texts(), picture.width(), picture.height());
        }
        if (!picturesWanted) {
            return false;
        }
        if (gif) {
            const auto k = static_cast<std::int64_t>(index);
            gif->addFrame(picture, static_cast<int>(frameCentiseconds(k + 1, request.fps) -
                                                    frameCentiseconds(k, request.fps)));
        } else if (watched) {
            if (changesWritten > 0 && picture.pixels() == still.pixels()) {
                return true;
            }
            still = picture;
            const std::string name = numberedOutput(request.output, changesWritten++);
            if (!writeStill(still, name)) {
                unwritten = name;
                return false;
            }
            return changesWritten < request.changes;
        } else {
            still = picture;
        }
        return true;
    };
    auto created = std::make_unique<CaptureHost>(request.width, request.height, request.script,
                                                 std::move(pictureTimes), sink);
    const CaptureHost& host = *created;
    installBackend(std::move(created));

    runWinMain();

    if (!host.tookEveryPicture()) {
        return fail(exitFailed, "the program ended before the last picture was taken");
    }
    if (!request.textsOutput.empty() && !writeText(texts, request.textsOutput)) {
        return fail(exitFailed, "cannot write " + request.textsOutput);
    }
    if (!picturesWanted) {
        return 0;
    }
    if (watched) {
        return unwritten.empty() ? 0 : fail(exitFailed, "cannot write " + unwritten);
    }
    if (gif) {
        const bool written = gif->finish();
        if (!written || std::fclose(gifFile.release()) != 0) {
            return fail(exitFailed, "cannot write " + request.output);
        }
        return 0;
    }
    if (!writeStill(still, request.output)) {
        return fail(exitFailed, "cannot write " + request.output);
    }
    return 0;
}
