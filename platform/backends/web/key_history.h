// The keys a page's program has taken, at their times on the program's clock, and the capture script
// that presses them again: the script of the page's "Link to this picture".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/script.h"

namespace modlab::web {

class KeyHistory {
  public:
    // A key the program took at `atMilliseconds` on its clock; a key no script can press is left out.
    // `idleSinceMilliseconds`: the program had
    // been waiting with nothing scheduled since then. That wait shows in no picture, so the script leaves
    // most of it out: the key moves back to when the wait began, or to 100 ms after the key before (the
    // script's own pace between keys, so that keys pressed one by one are written as Up*10), whichever is
    // later. Every later time moves back with it.
    void add(std::int64_t atMilliseconds, int virtualKey, std::optional<std::int64_t> idleSinceMilliseconds);

    // The script of the keys so far, ending at `endMilliseconds` on the program's clock (not before the
    // last key): key repeats as Key*N, each pause as one wait in the shorter of milliseconds and seconds.
    std::string script(std::int64_t endMilliseconds) const;
    // Where `programMilliseconds` lies on the script's clock.
    std::int64_t scriptTime(std::int64_t programMilliseconds) const { return programMilliseconds - leftOut_; }

  private:
    std::vector<capture::TimedKey> keys_;  // on the script's clock, in time order
    std::int64_t leftOut_ = 0;             // the program's idle time the script leaves out
};

// A time as the script writes it: "250ms", "2.5s", "0ms".
std::string scriptTimeText(std::int64_t milliseconds);

}  // namespace modlab::web
