// Writing the keys a program took as a capture script: the idle time left out as the keys come, and
// the script written by the parser's own rules, so that parsing it gives the same keys at the same times.
#include "key_history.h"

#include <algorithm>

namespace modlab::web {

void KeyHistory::add(std::int64_t atMilliseconds, int virtualKey,
                     std::optional<std::int64_t> idleSinceMilliseconds) {
    if (capture::keyName(virtualKey) == nullptr) {
        return;  // no script can press it
    }
    std::int64_t at = scriptTime(atMilliseconds);
    if (idleSinceMilliseconds) {
        std::int64_t earliest = scriptTime(*idleSinceMilliseconds);
        if (!keys_.empty()) {
            earliest = std::max(earliest, keys_.back().atMilliseconds + capture::keyIntervalMilliseconds);
        }
        earliest = std::min(earliest, at);
        leftOut_ += at - earliest;
        at = earliest;
    }
    keys_.push_back(capture::TimedKey{at, virtualKey});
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
        const capture::TimedKey& key = keys_[i];
        const std::int64_t placed = afterKey ? now + capture::keyIntervalMilliseconds : now;
        if (key.atMilliseconds != placed) {
            word("wait " + scriptTimeText(key.atMilliseconds - now));
        }
        int repeats = 1;
        while (i + repeats < keys_.size() && repeats < capture::mostRepeats &&
               keys_[i + repeats].virtualKey == key.virtualKey &&
               keys_[i + repeats].atMilliseconds ==
                   key.atMilliseconds + repeats * capture::keyIntervalMilliseconds) {
            ++repeats;
        }
        word(std::string(capture::keyName(key.virtualKey)) +
             (repeats > 1 ? "*" + std::to_string(repeats) : ""));
        now = key.atMilliseconds + (repeats - 1) * capture::keyIntervalMilliseconds;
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
