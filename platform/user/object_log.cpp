// The opt-in object log (see object_log.h). It reads the steady clock of the machine, never the backend's,
// so that it cannot move a virtual clock; and it only reads counts, never changes anything.
#include "object_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "backends/printable_text.h"
#include "gdi/gdi.h"
#include "user/user.h"

namespace modlab::user {

namespace {

constexpr const char* notARegularFile = "not a regular file";

class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { close(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// Why the line could not be appended to the file, or nothing when it was. O_NONBLOCK makes opening a FIFO
// that nobody reads fail at once instead of waiting for a reader (and changes nothing for a regular file);
// O_NOCTTY keeps a terminal named by mistake from becoming the process's own.
std::optional<std::string> appendLine(const std::string& path, std::string_view line) {
    const int opened =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (opened < 0) {
        // ENXIO: a FIFO with no reader, a socket, or a device with nothing behind it.
        return errno == ENXIO ? notARegularFile : std::strerror(errno);
    }
    const Descriptor file(opened);
    struct stat status {};
    if (fstat(file.get(), &status) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return notARegularFile;
    }
    while (!line.empty()) {
        const ssize_t written = write(file.get(), line.data(), line.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return std::strerror(errno);
        }
        line.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

}  // namespace

ObjectLogFile::ObjectLogFile(std::string path, std::FILE* complaints)
    : path_(std::move(path)), complaints_(complaints) {}

void ObjectLogFile::append(std::string_view line) {
    const std::optional<std::string> failure = appendLine(path_, line);
    if (!failure || complained_) {
        return;
    }
    complained_ = true;
    std::fprintf(complaints_, "%s: cannot write the object log MODLAB_OBJECT_LOG=\"%s\": %s\n",
                 program_invocation_short_name, printableText(path_).c_str(), failure->c_str());
    std::fflush(complaints_);
}

void logLiveObjectsWhenDue() {
    using Clock = std::chrono::steady_clock;
    static const char* const path = std::getenv("MODLAB_OBJECT_LOG");
    if (path == nullptr || *path == '\0') {
        return;
    }
    static ObjectLogFile file(path, stderr);
    static const Clock::time_point start = Clock::now();
    static Clock::time_point nextLog = start;
    const Clock::time_point now = Clock::now();
    if (now < nextLog) {
        return;
    }
    nextLog = now + std::chrono::seconds(10);
    char line[96];
    const int length = std::snprintf(
        line, sizeof line, "%lld %zu %zu %zu\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now - start).count()),
        gdi::liveObjectCount(), gdi::liveDeviceContextCount(), liveWindowCount());
    file.append(std::string_view(line, static_cast<std::size_t>(length)));
}

}  // namespace modlab::user
