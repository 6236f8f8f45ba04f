// The opt-in object log (see object_log.h). It reads the steady clock of the machine, never the backend's,
// so that it cannot move a virtual clock; and it only reads counts, never changes anything.
#include "object_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "gdi/gdi.h"
#include "user/user.h"

namespace modlab::user {

void logLiveObjectsWhenDue() {
    using Clock = std::chrono::steady_clock;
    static const char* const path = std::getenv("MODLAB_OBJECT_LOG");
    if (path == nullptr || *path == '\0') {
        return;
    }
    static const Clock::time_point start = Clock::now();
    static Clock::time_point nextLog = start;
    const Clock::time_point now = Clock::now();
    if (now < nextLog) {
        return;
    }
    nextLog = now + std::chrono::seconds(10);
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(
            file, "%lld %zu %zu %zu\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now - start).count()),
            gdi::liveObjectCount(), gdi::liveDeviceContextCount(), liveWindowCount());
        std::fclose(file);
    }
}

}  // namespace modlab::user
