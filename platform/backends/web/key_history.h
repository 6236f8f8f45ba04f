// The keys a page's program has taken, at their times on the program's clock, and the script
// that presses them again: the script of the page's "Link to this picture".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/scripted/script.h"
#include "link_script.h"

namespace modlab::web {

// A key the program took, and where else on the program's clock it could have come without changing
// what the program shows: the script puts it where it is written shortest.
struct TakenKey {
    TakenKey(std::int64_t at, int key) : atMilliseconds(at), virtualKey(key) {}

    std::int64_t atMilliseconds;
    int virtualKey;
    // The program had been waiting with nothing scheduled since then: the key may come as early as that.
    std::optional<std::int64_t> idleSinceMilliseconds;
    // Or the program only ticked a regular timer, drawing nothing, since `quietSince`, and the key changed
    // none of its deadlines: the key may come anywhere strictly between the ticks around it (`after`,
    // `before`), or whole periods earlier, but not before `quietSince`. Nanoseconds; period 0: no such
    // timer.
    std::int64_t quietSinceNanoseconds = 0;
    std::int64_t afterNanoseconds = 0;
    std::int64_t beforeNanoseconds = 0;
    std::int64_t periodNanoseconds = 0;
};

class KeyHistory {
  public:
    // Adds a key; a key no script can press is left out. Where the key may move, it moves back to 100 ms
    // after the key before (the script's own pace between keys, so that keys pressed one by one are
    // written as Up*10) or, when idle, as near to that as it may. Time moved back past an idle wait or
    // whole periods of a quiet timer is left out of the script, and every later time moves back with it.
    // Once a key lies past the program time a link may ask for, no later link can hold the keys (a
    // script's times only grow): the history then keeps none, so that a page open for days keeps its
    // memory.
    void add(const TakenKey& key);
    // A key has come past what a link may hold.
    bool beyondLinks() const { return beyondLinks_; }
    // The keys kept.
    std::size_t size() const { return keys_.size(); }

    // The script of the keys so far, ending at `endMilliseconds` on the program's clock (not before the
    // last key): key repeats as Key*N, each pause as one wait in the shorter of milliseconds and seconds.
    std::string script(std::int64_t endMilliseconds) const;
    // Where `programMilliseconds` lies on the script's clock.
    std::int64_t scriptTime(std::int64_t programMilliseconds) const { return programMilliseconds - leftOut_; }

  private:
    // On the script's clock, where the key goes, and how much of the program's time before it is left out.
    struct Place {
        std::int64_t at;
        std::int64_t leftOut;
    };
    std::optional<Place> placeAfterIdle(const TakenKey& key) const;
    std::optional<Place> placeAmongTicks(const TakenKey& key) const;

    std::vector<scripted::TimedKey> keys_;  // on the script's clock, in time order
    std::int64_t leftOut_ = 0;              // milliseconds of the program's time the script leaves out
    bool beyondLinks_ = false;
};

// A time as the script writes it: "250ms", "2.5s", "0ms".
std::string scriptTimeText(std::int64_t milliseconds);

}  // namespace modlab::web
