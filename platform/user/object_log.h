// An opt-in record of live objects for long runs (scripts/soak.sh): with MODLAB_OBJECT_LOG=<file> in the
// environment, a line "<seconds since start> <GDI objects> <device contexts> <windows>" is appended to the
// file every ten seconds at most, when the program is about to wait. Without the variable it does nothing.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace modlab::user {

void logLiveObjectsWhenDue();

// The file the log goes to, opened for each line and never waited on: only a regular file is written
// (a FIFO, a terminal or a device named by mistake is refused, not blocked on). The first line that
// cannot be written has one line on `complaints` say which file and why; later lines are tried again,
// in silence, so that a log whose disk fills up goes on once there is room.
class ObjectLogFile {
  public:
    ObjectLogFile(std::string path, std::FILE* complaints);

    void append(std::string_view line);

  private:
    std::string path_;
    std::FILE* complaints_;
    bool complained_ = false;
};

}  // namespace modlab::user
