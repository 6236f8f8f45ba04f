// modulation-lab-capture: checks the whole request, then runs the capture engine of the program (found
// beside this executable, never through PATH or a shell) into a private folder next to the output, and
// renames the finished files (pictures, texts, data) into place, all or none, so that a failure or an
// interruption leaves no file behind and every earlier file as it was.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "command_line.h"
#include "file_set.h"

extern char** environ;

namespace {

using modlab::capture::ParsedCommandLine;

constexpr int exitFailed = 1;
constexpr int exitBadInput = 2;

volatile std::sig_atomic_t interruption = 0;

int fail(int status, const std::string& what) {
    std::fputs(modlab::capture::problemLine(what).c_str(), stderr);
    return status;
}

// The engine of a program: <this executable's folder>/<engine folder>/<program>-capture.
std::string enginePath(const std::string& program) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "";
    }
    return (self.parent_path() / MODLAB_CAPTURE_ENGINE_DIR / (program + "-capture"))
        .lexically_normal()
        .string();
}

void rememberInterruption(int signal) {
    interruption = signal;
}

// Runs the engine and waits for it; an interruption of this process is passed on to it. Returns the
// wait status, or -1 when it could not be started.
int runEngine(const std::string& engine, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(engine.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    struct sigaction action {};
    action.sa_handler = rememberInterruption;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    pid_t child = 0;
    if (const int spawnError = posix_spawn(&child, engine.c_str(), nullptr, nullptr, argv.data(), environ);
        spawnError != 0) {
        errno = spawnError;
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
        if (interruption != 0) {
            kill(child, interruption);
        }
    }
    return status;
}

// A private folder beside an output, removed with everything in it when it goes.
class PrivateFolder {
  public:
    PrivateFolder() = default;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() { remove(); }

    // Removes the folder now: before this process ends by a signal, which runs no destructors.
    void remove() {
        std::error_code error;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, error);
            path_.clear();
        }
    }

    // Makes the folder; an empty string when all is well, else the line to print.
    std::string makeBeside(const std::string& output) {
        const std::filesystem::path file(output);
        std::error_code error;
        if (std::filesystem::is_directory(file, error)) {
            return "cannot write " + output + ": it is a folder";
        }
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        std::string made = (folder / ".modulation-lab-capture-XXXXXX").string();
        if (mkdtemp(made.data()) == nullptr) {
            return modlab::capture::cannotWrite(output, errno);
        }
        path_ = made;
        return "";
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

int capture(const modlab::capture::CaptureRequest& request) {
    const std::string engine = enginePath(request.program);
    if (engine.empty() || access(engine.c_str(), X_OK) != 0) {
        return fail(exitFailed, "the capture engine of " + request.program + " is missing" +
                                    (engine.empty() ? "" : " (" + engine + ")") +
                                    "; reinstall Modulation Lab");
    }
    // The picture, the texts and the data are each made beside their output, so that renaming moves no
    // data.
    PrivateFolder pictureFolder, textsFolder, dataFolder;
    for (const auto& [output, folder] :
         {std::pair{&request.output, &pictureFolder}, std::pair{&request.textsOutput, &textsFolder},
          std::pair{&request.dataOutput, &dataFolder}}) {
        if (output->empty()) {
            continue;
        }
        if (const std::string problem = folder->makeBeside(*output); !problem.empty()) {
            return fail(exitBadInput, problem);
        }
    }
    using modlab::capture::ImageFormat;
    const std::string picture = pictureFolder.path() + (request.format == ImageFormat::Gif   ? "/picture.gif"
                                                        : request.format == ImageFormat::Svg ? "/picture.svg"
                                                        : request.format == ImageFormat::Pdf ? "/picture.pdf"
                                                        : request.changes > 0 ? "/picture-%d.png"
                                                                              : "/picture.png");
    const std::string texts = textsFolder.path() + "/texts.json";
    const std::string data =
        dataFolder.path() +
        (request.dataFormat == modlab::capture::DataFormat::Json ? "/data.json" : "/data.csv");

    const int status =
        runEngine(engine, modlab::capture::engineArguments(request, picture, texts, data, getpid()));
    int result = 0;
    if (status < 0) {
        result = fail(exitFailed, "cannot start " + engine + ": " + std::strerror(errno));
    } else if (WIFSIGNALED(status)) {
        result = interruption != 0
                     ? exitFailed
                     : fail(exitFailed, "the capture of " + request.program + " stopped with signal " +
                                            std::to_string(WTERMSIG(status)));
    } else if (WEXITSTATUS(status) != 0) {
        result = WEXITSTATUS(status);  // the engine said what went wrong
    } else {
        // Every file the engine made goes into place, or none does.
        std::vector<modlab::capture::FileMove> moves;
        if (request.output.empty()) {
            // Only the texts were asked for.
        } else if (request.changes == 0) {
            moves.push_back({picture, request.output, pictureFolder.path()});
        } else {
            using modlab::capture::numberedOutput;
            std::error_code error;
            for (int n = 0; std::filesystem::exists(numberedOutput(picture, n), error); ++n) {
                moves.push_back(
                    {numberedOutput(picture, n), numberedOutput(request.output, n), pictureFolder.path()});
            }
        }
        if (!request.textsOutput.empty()) {
            moves.push_back({texts, request.textsOutput, textsFolder.path()});
        }
        if (!request.dataOutput.empty()) {
            moves.push_back({data, request.dataOutput, dataFolder.path()});
        }
        if (const std::string problem = modlab::capture::moveAllIntoPlace(moves); !problem.empty()) {
            result = fail(exitBadInput, problem);
        }
    }
    pictureFolder.remove();
    textsFolder.remove();
    dataFolder.remove();
    if (interruption != 0) {
        std::signal(interruption, SIG_DFL);
        std::raise(interruption);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed =
        modlab::capture::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), true);
    switch (parsed.action) {
        case ParsedCommandLine::Action::Help:
            std::fputs(modlab::capture::usage().c_str(), stdout);
            return 0;
        case ParsedCommandLine::Action::Version:
            std::printf("modulation-lab-capture %s\n", MODLAB_VERSION);
            return 0;
        case ParsedCommandLine::Action::Error:
            return fail(exitBadInput, parsed.error);
        case ParsedCommandLine::Action::Capture:
            break;
    }
    return capture(parsed.request);
}
