// Parsing of scripts and times, and the rule that places each key press on the virtual clock:
// keys 100 ms apart, waits as written, the picture when the script ends.
#include "backends/scripted/script.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "script_keys.h"

namespace modlab::scripted {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits at white space and semicolons.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ';' || std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// "Up" or "Up*10": the key and how often it is pressed.
bool parseKey(std::string_view word, const ScriptLimits& limits, int& virtualKey, int& repeats,
              std::string& error) {
    const std::size_t star = word.find('*');
    const std::string_view name = word.substr(0, star);
    repeats = 1;
    if (star != std::string_view::npos) {
        const std::optional<int> count = parseCount(std::string(word.substr(star + 1)), mostRepeats);
        if (!count) {
            error = "the repeat count in '" + std::string(word) + "' must be a whole number from 1 to " +
                    std::to_string(mostRepeats);
            return false;
        }
        repeats = *count;
    }
    for (const ScriptKey& key : scriptKeys) {
        if (sameLetters(key.name, name)) {
            virtualKey = key.virtualKey;
            return true;
        }
    }
    error = "unknown key '" + std::string(name) +
            "' in the script (keys: " + (limits.keys.empty() ? std::string(keyNames()) : limits.keys) + ")";
    return false;
}

}  // namespace

std::optional<int> parseCount(const std::string& text, int largest) {
    if (!isDigits(text) || text.size() > 9) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    return value >= 1 && value <= largest ? std::optional<int>(value) : std::nullopt;
}

const char* keyNames() {
    return scriptKeyList;
}

const char* keyName(int virtualKey) {
    for (const ScriptKey& key : scriptKeys) {
        if (key.virtualKey == virtualKey) {
            return key.name.data();
        }
    }
    return nullptr;
}

std::string countInProse(std::int64_t count) {
    constexpr const char* words[] = {"zero", "one",   "two",   "three", "four", "five",
                                     "six",  "seven", "eight", "nine",  "ten"};
    if (count >= 0 && count < static_cast<std::int64_t>(std::size(words))) {
        return words[count];
    }
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string durationInProse(std::int64_t milliseconds) {
    constexpr std::int64_t minute = 60'000;
    constexpr std::int64_t hour = 60 * minute;
    const bool inHours = milliseconds % hour == 0;
    const std::int64_t count = inHours ? milliseconds / hour : milliseconds / minute;
    return countInProse(count) + (inHours ? " hour" : " minute") + (count == 1 ? "" : "s");
}

bool parseTime(const std::string& text, std::int64_t& milliseconds, std::int64_t longest) {
    std::string_view number = text;
    std::int64_t unit = 0;  // in microseconds
    if (number.ends_with("ms")) {
        unit = 1'000;
        number.remove_suffix(2);
    } else if (number.ends_with("s")) {
        unit = 1'000'000;
        number.remove_suffix(1);
    } else {
        return false;
    }
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : number.substr(point + 1);
    // Up to seven digits before the point and six after keep every product below 2^63.
    if (!isDigits(whole) || whole.size() > 7 || (point != std::string_view::npos && !isDigits(fraction)) ||
        fraction.size() > 6) {
        return false;
    }
    std::int64_t microseconds = std::stoll(std::string(whole)) * unit;
    std::int64_t scale = unit;
    for (char digit : fraction) {
        scale /= 10;
        microseconds += (digit - '0') * scale;
        if (scale == 0 && digit != '0') {
            return false;  // finer than a microsecond
        }
    }
    if (microseconds % 1'000 != 0 || microseconds / 1'000 > longest) {
        return false;
    }
    milliseconds = microseconds / 1'000;
    return true;
}

bool parseScript(const std::string& text, Script& script, std::string& error, const ScriptLimits& limits) {
    script = Script{};
    std::int64_t now = 0;
    bool afterKey = false;
    const std::vector<std::string> words = tokens(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (sameLetters(words[i], "wait")) {
            std::int64_t pause = 0;
            if (i + 1 == words.size()) {
                error = "'wait' at the end of the script needs a time such as 2.5s or 40ms";
                return false;
            }
            if (!parseTime(words[++i], pause, limits.longestMilliseconds)) {
                error = "'wait " + words[i] +
                        "' needs a time such as 2.5s or 40ms, in whole milliseconds, at most " +
                        durationInProse(limits.longestMilliseconds);
                return false;
            }
            now += pause;
            afterKey = false;
        } else {
            int virtualKey = 0;
            int repeats = 0;
            if (!parseKey(words[i], limits, virtualKey, repeats, error)) {
                return false;
            }
            for (int press = 0; press < repeats; ++press) {
                if (afterKey) {
                    now += keyIntervalMilliseconds;
                }
                script.keys.push_back(TimedKey{now, virtualKey});
                afterKey = true;
            }
        }
        if (now > limits.longestMilliseconds) {
            error = "the script runs longer than " + durationInProse(limits.longestMilliseconds) +
                    " of program time";
            return false;
        }
    }
    script.endMilliseconds = now;
    return true;
}

}  // namespace modlab::scripted
