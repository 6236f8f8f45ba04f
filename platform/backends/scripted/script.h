// The script language: key presses and waits on the virtual clock, as a teacher writes them
// ("Up*10 Enter; wait 2.5s F2"), and the times at which they happen. The capture tool's --script and a
// page's #script= link are written in it. Only parsing and timing live here; playing a script to a
// program belongs to script_player.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modlab::scripted {

// Consecutive key presses are this far apart on the virtual clock, about the pace of a person pressing
// a key again and again; a wait is the only other thing that moves the clock.
constexpr std::int64_t keyIntervalMilliseconds = 100;
// The longest script and the longest animation, in virtual time.
constexpr std::int64_t longestTimeMilliseconds = 3'600'000;
constexpr int mostRepeats = 10'000;

struct TimedKey {
    std::int64_t atMilliseconds = 0;
    int virtualKey = 0;
};

struct Script {
    std::vector<TimedKey> keys;        // in time order
    std::int64_t endMilliseconds = 0;  // when the picture is taken (or the animation starts)
};

// What a script may ask for, which its messages name: the longest program time, and the keys an unknown
// key's message lists (empty: every key of the language; a page's link names its program's own).
struct ScriptLimits {
    std::int64_t longestMilliseconds = longestTimeMilliseconds;
    std::string keys;
};

// Parses the script; on a mistake returns false with `error` saying what is wrong, in one line.
bool parseScript(const std::string& text, Script& script, std::string& error,
                 const ScriptLimits& limits = {});

// Parses a time such as "2.5s" or "40ms" into whole milliseconds; false when it is malformed, not a
// whole number of milliseconds, or longer than `longest`.
bool parseTime(const std::string& text, std::int64_t& milliseconds,
               std::int64_t longest = longestTimeMilliseconds);

// A count as prose writes it: in words up to ten, else in digits grouped by thousands ("2,000").
std::string countInProse(std::int64_t count);

// A time of whole minutes or hours in words ("ten minutes", "one hour"), for messages about a limit.
std::string durationInProse(std::int64_t milliseconds);

// A whole number from 1 to `largest` written in decimal digits only (no sign, no spaces), or nothing.
std::optional<int> parseCount(const std::string& text, int largest);

// The key names of the programs' legends, for messages and the help text.
const char* keyNames();

// The script's name of a virtual key ("Up"), or nullptr for a key scripts cannot press.
const char* keyName(int virtualKey);

}  // namespace modlab::scripted
