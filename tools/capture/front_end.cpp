// modulation-lab-capture: checks the whole request, then runs the capture engine of the program (found
// beside this executable, never through PATH or a shell) into a private folder next to the output, and
// renames the finished pictures into place, so that a failure or an interruption leaves no file behind.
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
#include <vector>

#include "command_line.h"

extern char** environ;

namespace {

using modlab::capture::ParsedCommandLine;

constexpr int exitFailed = 1;
constexpr int exitBadInput = 2;

volatile std::sig_atomic_t interruption = 0;

int fail(int status, const std::string& what) {
    std::fprintf(stderr, "modulation-lab-capture: %s\n", what.c_str());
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

int capture(const modlab::capture::CaptureRequest& request) {
    const std::string engine = enginePath(request.program);
    if (engine.empty() || access(engine.c_str(), X_OK) != 0) {
        return fail(exitFailed, "the capture engine of " + request.program + " is missing" +
                                    (engine.empty() ? "" : " (" + engine + ")") +
                                    "; reinstall Modulation Lab");
    }
    const std::filesystem::path output(request.output);
    std::error_code error;
    if (std::filesystem::is_directory(output, error)) {
        return fail(exitBadInput, "cannot write " + request.output + ": it is a folder");
    }
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : ".";
    std::string privateFolder = (folder / ".modulation-lab-capture-XXXXXX").string();
    if (mkdtemp(privateFolder.data()) == nullptr) {
        return fail(exitBadInput, "cannot write " + request.output + ": " + std::strerror(errno));
    }
    const std::string picture =
        privateFolder + (request.format == modlab::capture::ImageFormat::Gif ? "/picture.gif"
                         : request.changes > 0                               ? "/picture-%d.png"
                                                                             : "/picture.png");

    const int status = runEngine(engine, modlab::capture::engineArguments(request, picture));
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
    } else if (request.changes == 0) {
        if (std::rename(picture.c_str(), request.output.c_str()) != 0) {
            result = fail(exitBadInput, "cannot write " + request.output + ": " + std::strerror(errno));
        }
    } else {
        using modlab::capture::numberedOutput;
        for (int n = 0; result == 0 && std::filesystem::exists(numberedOutput(picture, n), error); ++n) {
            const std::string name = numberedOutput(request.output, n);
            if (std::rename(numberedOutput(picture, n).c_str(), name.c_str()) != 0) {
                result = fail(exitBadInput, "cannot write " + name + ": " + std::strerror(errno));
            }
        }
    }
    std::filesystem::remove_all(privateFolder, error);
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
