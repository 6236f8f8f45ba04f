// The main() of every capture engine: one program's WinMain on the capture host, its pictures written
// as a PNG, a GIF or one numbered PNG per change, its visible texts as JSON and its description's values
// as CSV or JSON, to the paths the front end gives, in the front end's private folders, which go with the
// engine when the front end dies. Users run modulation-lab-capture, which checks the request first; this file
// holds no program logic and chooses no paths.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation_timing.h"
#include "backends/description_data.h"
#include "backends/visible_texts_json.h"
#include "capture_host.h"
#include "command_line.h"
#include "engine_lifetime.h"
#include "gif_writer.h"
#include "translation.h"

using namespace modlab;
using namespace modlab::capture;

namespace {

// Exit status for a request that was understood but could not be carried out: a file that cannot
// be written, or a program that ended too soon.
constexpr int exitFailed = 1;
constexpr int exitBadInput = 2;

int fail(int status, const std::string& what) {
    std::fputs(modlab::capture::problemLine(what).c_str(), stderr);
    return status;
}

// Nearest-pixel enlargement: integer division maps each block of scale x scale target pixels to
// one source pixel, so no new colours appear. With scale 3, target columns 6, 7 and 8 all read
// source column 2. The scale must be at least 1.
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

// False when the text could not be written, with errno saying why.
bool writeText(const std::string& text, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int error = errno;
    if (std::fclose(file) != 0) {
        return false;
    }
    errno = error;
    return written;
}

// The folders of the outputs, which the front end made for this engine alone.
std::vector<std::string> privateFolders(const CaptureRequest& request) {
    std::vector<std::string> folders;
    for (const std::string* output : {&request.output, &request.textsOutput, &request.dataOutput}) {
        if (!output->empty()) {
            folders.push_back(std::filesystem::path(*output).parent_path().string());
        }
    }
    return folders;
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
    const FrontEndLink& frontEnd = parsed.frontEnd;
    if (frontEnd.process != 0) {
        endWithFrontEnd(frontEnd.process, privateFolders(request));
    }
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
            return fail(exitFailed, cannotWrite(frontEnd.outputName, errno));
        }
        gif.emplace(gifFile.get(), request.width, request.height, request.scale);
    }
    // A still, enlarged to the requested scale.
    auto writeStill = [&](const gdi::Surface& picture, const std::string& path) {
        // Two calls, since one with a choice of the two would copy the picture at scale 1.
        if (request.scale == 1) {
            return headless::writePng(picture, path);
        }
        return headless::writePng(enlarged(picture, request.scale), path);
    };
    gdi::Surface still;
    int changesWritten = 0;
    std::string unwritten;  // the problem that stopped the numbered pictures
    std::string texts;      // the visible texts of the first picture, when the script ends
    std::string data;       // the description's values then
    auto sink = [&](const gdi::Surface& picture, std::size_t index, bool sameAsBefore) {
        if (index == 0 && !request.textsOutput.empty()) {
            texts = visibleTextsJson(picture.texts(), picture.width(), picture.height());
        }
        if (index == 0 && !request.dataOutput.empty()) {
            data = request.dataFormat == DataFormat::Json ? descriptionJson(currentDescription())
                                                          : descriptionCsv(currentDescription());
        }
        if (!picturesWanted) {
            return false;
        }
        if (gif) {
            const auto k = static_cast<std::int64_t>(index);
            const auto delay =
                static_cast<int>(frameCentiseconds(k + 1, request.fps) - frameCentiseconds(k, request.fps));
            if (sameAsBefore) {
                gif->holdFrame(delay);
            } else {
                gif->addFrame(picture, delay);
            }
        } else if (watched) {
            if (changesWritten > 0 && (sameAsBefore || picture.pixels() == still.pixels())) {
                return true;
            }
            still = picture;
            if (!writeStill(still, numberedOutput(request.output, changesWritten))) {
                unwritten = cannotWrite(numberedOutput(frontEnd.outputName, changesWritten), errno);
                return false;
            }
            ++changesWritten;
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
    // Only a capture that writes the data has the program describe its picture.
    if (!request.dataOutput.empty()) {
        installDescriber(describePicture);
    }

    // The texts are the asked language's, never the environment's: a capture is the same everywhere.
    chooseLanguage(request.language);
    runWinMain();

    if (!host.tookEveryPicture()) {
        return fail(exitFailed, "the program ended before the last picture was taken");
    }
    if (!request.textsOutput.empty() && !writeText(texts, request.textsOutput)) {
        return fail(exitFailed, cannotWrite(frontEnd.textsName, errno));
    }
    if (!request.dataOutput.empty() && !writeText(data, request.dataOutput)) {
        return fail(exitFailed, cannotWrite(frontEnd.dataName, errno));
    }
    if (!picturesWanted) {
        return 0;
    }
    if (watched) {
        return unwritten.empty() ? 0 : fail(exitFailed, unwritten);
    }
    if (gif) {
        const bool written = gif->finish();
        const int error = errno;
        if (std::fclose(gifFile.release()) != 0 || !written) {
            return fail(exitFailed, cannotWrite(frontEnd.outputName, written ? errno : error));
        }
        return 0;
    }
    if (!writeStill(still, request.output)) {
        return fail(exitFailed, cannotWrite(frontEnd.outputName, errno));
    }
    return 0;
}
