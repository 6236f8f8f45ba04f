// Writing the keys a program took as a script: the idle time left out as the keys come, and
// the script written by the parser's own rules, so that parsing it gives the same keys at the same times.
#include "key_history.h"

#include <algorithm>

namespace modlab::web {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

}  // namespace

void KeyHistory::add(const TakenKey& key) {
    if (beyondLinks_ || scripted::keyName(key.virtualKey) == nullptr) {
        return;  // no link can hold it, or no script can press it
    }
    Place place{scriptTime(key.atMilliseconds), leftOut_};
    if (std::optional<Place> idle = placeAfterIdle(key)) {
        place = *idle;
    } else if (std::optional<Place> amongTicks = placeAmongTicks(key)) {
        place = *amongTicks;
    }
    leftOut_ = place.leftOut;
    if (place.at > longestLinkProgramMilliseconds) {
        beyondLinks_ = true;
        keys_ = {};
        return;
    }
    keys_.push_back(scripted::TimedKey{place.at, key.virtualKey});
}

// With nothing scheduled, nothing shows when the key comes: as early as the wait began, or 100 ms
// after the key before.
std::optional<KeyHistory::Place> KeyHistory::placeAfterIdle(const TakenKey& key) const {
    if (!key.idleSinceMilliseconds) {
        return std::nullopt;
    }
    const std::int64_t at = scriptTime(key.atMilliseconds);
    std::int64_t earliest = scriptTime(*key.idleSinceMilliseconds);
    if (!keys_.empty()) {
        earliest = std::max(earliest, keys_.back().atMilliseconds + scripted::keyIntervalMilliseconds);
    }
    earliest = std::min(earliest, at);
    return Place{earliest, leftOut_ + at - earliest};
}

// Among the ticks of a quiet timer only the ticks between keys show: the key goes 100 ms after the key
// before when that lies between the same two ticks, whole periods earlier (those periods left out).
std::optional<KeyHistory::Place> KeyHistory::placeAmongTicks(const TakenKey& key) const {
    if (key.periodNanoseconds <= 0 || keys_.empty()) {
        return std::nullopt;
    }
    const std::int64_t wanted = keys_.back().atMilliseconds + scripted::keyIntervalMilliseconds;
    // Where the wanted time lies on the program's clock with nothing more left out.
    const std::int64_t from = (wanted + leftOut_) * nanosecondsPerMillisecond;
    if (from < key.quietSinceNanoseconds || from > key.beforeNanoseconds) {
        return std::nullopt;
    }
    // The whole periods that bring it between the ticks around the key.
    const std::int64_t periods = (key.beforeNanoseconds - 1 - from) / key.periodNanoseconds;
    const std::int64_t moved = from + periods * key.periodNanoseconds;
    if (moved <= key.afterNanoseconds || moved >= key.beforeNanoseconds ||
        (periods * key.periodNanoseconds) % nanosecondsPerMillisecond != 0) {
        return std::nullopt;
    }
    return Place{wanted, leftOut_ + periods * key.periodNanoseconds / nanosecondsPerMillisecond};
}

std::string scriptTimeText(std::int64_t milliseconds) {
    std::string inMilliseconds = std::to_string(milliseconds) + "ms";
    if (milliseconds < 100) {
        return inMilliseconds;
    }
    std::string fraction = std::to_string(1000 + milliseconds % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string inSeconds =
        std::to_string(milliseconds / 1000) + (fraction.empty() ? "" : "." + fraction) + "s";
    return inSeconds.size() < inMilliseconds.size() ? inSeconds : inMilliseconds;
}

// The parser places a key 100 ms after the key before it, or as far after the last wait as that wait
// says; the script waits wherever the keys' times need another gap.
std::string KeyHistory::script(std::int64_t endMilliseconds) const {
    std::string text;
    const auto word = [&text](const std::string& next) {
        text += text.empty() ? "" : " ";
        text += next;
    };
    std::int64_t now = 0;
    bool afterKey = false;
    for (std::size_t i = 0; i < keys_.size();) {
        const scripted::TimedKey& key = keys_[i];
        const std::int64_t placed = afterKey ? now + scripted::keyIntervalMilliseconds : now;
        if (key.atMilliseconds != placed) {
            word("wait " + scriptTimeText(key.atMilliseconds - now));
        }
        int repeats = 1;
        while (i + repeats < keys_.size() && repeats < scripted::mostRepeats &&
               keys_[i + repeats].virtualKey == key.virtualKey &&
               keys_[i + repeats].atMilliseconds ==
                   key.atMilliseconds + repeats * scripted::keyIntervalMilliseconds) {
            ++repeats;
        }
        word(std::string(scripted::keyName(key.virtualKey)) +
             (repeats > 1 ? "*" + std::to_string(repeats) : ""));
        now = key.atMilliseconds + (repeats - 1) * scripted::keyIntervalMilliseconds;
        afterKey = true;
        i += static_cast<std::size_t>(repeats);
    }
    const std::int64_t end = scriptTime(endMilliseconds);
    if (end > now) {
        word("wait " + scriptTimeText(end - now));
    }
    return text;
}

}  // namespace modlab::web
