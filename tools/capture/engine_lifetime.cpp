// The signal handler that removes the private folders does it with system calls alone (reading each
// folder through its descriptor, unlinking every entry, then the folder), which a signal handler may
// make; the folders are opened and their paths kept before it is installed.
#include "engine_lifetime.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>

namespace modlab::capture {

namespace {

struct PrivateFolder {
    char path[PATH_MAX] = {};
    int descriptor = -1;
};

// What the handler removes. Set once before the handler is installed and never changed after; plain
// data, so that it is there until the process has ended.
std::array<PrivateFolder, 2> privateFolders;

// The signals that end an engine early: its front end's death (SIGHUP, as for the end of a terminal
// session), an interrupt and a request to end.
constexpr std::array endingSignals{SIGHUP, SIGINT, SIGTERM};

// Empties the folder and removes it. The folder holds files only; a pass that leaves it not empty is made
// again, since entries unlinked while it is read may make the reading miss one.
void removeFolder(const PrivateFolder& folder) {
    for (int pass = 0; pass < 3; ++pass) {
        lseek(folder.descriptor, 0, SEEK_SET);
        alignas(dirent64) char records[4096];
        ssize_t size = 0;
        while ((size = getdents64(folder.descriptor, records, sizeof records)) > 0) {
            for (ssize_t at = 0; at < size;) {
                unsigned short length = 0;
                std::memcpy(&length, records + at + offsetof(dirent64, d_reclen), sizeof length);
                const char* name = records + at + offsetof(dirent64, d_name);
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                    unlinkat(folder.descriptor, name, 0);
                }
                at += length;
            }
        }
        if (rmdir(folder.path) == 0) {
            return;
        }
    }
}

void removeFoldersAndEnd(int signal) {
    for (const PrivateFolder& folder : privateFolders) {
        if (folder.descriptor >= 0) {
            removeFolder(folder);
        }
    }
    // The handler was reset to the default on entry and the signal is held until it returns: raised
    // again, it then ends the engine as the signal would have.
    std::raise(signal);
}

}  // namespace

void endWithFrontEnd(int frontEnd, const std::vector<std::string>& folders) {
    assert(folders.size() <= privateFolders.size() && "an engine writes in at most two private folders");
    for (std::size_t i = 0; i < folders.size() && i < privateFolders.size(); ++i) {
        PrivateFolder& folder = privateFolders[i];
        if (folders[i].size() < sizeof folder.path) {
            folders[i].copy(folder.path, folders[i].size());
            folder.descriptor = open(folder.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
    }
    struct sigaction action {};
    action.sa_handler = removeFoldersAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : endingSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (int signal : endingSignals) {
        sigaction(signal, &action, nullptr);
    }
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    // A front end that died before the line above left this process to another parent, and sends no
    // signal.
    if (getppid() != frontEnd) {
        std::raise(SIGHUP);
    }
}

}  // namespace modlab::capture
