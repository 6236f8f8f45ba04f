// Checking a link's script: the script language's parser, then the limits of a link (its length, its
// program time) and the program's keys, each refusal as a notice whose counts come from the limits.
#include "link_script.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace modlab::web {

namespace {

constexpr std::int64_t millisecondsPerMinute = 60'000;
static_assert(longestLinkProgramMilliseconds % millisecondsPerMinute == 0,
              "the notice counts the program time a link may ask for in whole minutes");

// A positive count as prose writes it: in words up to ten, else in digits grouped by thousands.
std::string countInProse(std::int64_t count) {
    constexpr const char* words[] = {"zero", "one",   "two",   "three", "four", "five",
                                     "six",  "seven", "eight", "nine",  "ten"};
    if (count < static_cast<std::int64_t>(std::size(words))) {
        return words[count];
    }
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::nullopt_t notUsed(const std::string& reason, std::string& notice) {
    notice = "This link's script was not used: " + reason + ". The program starts at its first screen.";
    return std::nullopt;
}

// The virtual keys the program reads, from their names in the script language.
std::vector<int> virtualKeys(const std::string& names) {
    scripted::Script keys;
    std::string error;
    if (!scripted::parseScript(names, keys, error)) {
        return {};
    }
    std::vector<int> virtualKeys;
    for (const scripted::TimedKey& key : keys.keys) {
        virtualKeys.push_back(key.virtualKey);
    }
    return virtualKeys;
}

}  // namespace

std::optional<scripted::Script> checkLinkScript(const LinkFragment& fragment, const std::string& programKeys,
                                                std::string& notice) {
    notice.clear();
    switch (fragment.status) {
        case LinkFragment::Status::Absent:
            return std::nullopt;
        case LinkFragment::Status::NotPercentEncoding:
            return notUsed("it is not valid percent-encoding", notice);
        case LinkFragment::Status::TooLong:
            return notUsed("it is longer than " + countInProse(longestLinkScript) + " characters", notice);
        case LinkFragment::Status::Decoded:
            break;
    }
    scripted::Script script;
    std::string error;
    if (!scripted::parseScript(fragment.script, script, error)) {
        return notUsed(error, notice);
    }
    if (script.endMilliseconds > longestLinkProgramMilliseconds) {
        return notUsed("it asks for more than " +
                           countInProse(longestLinkProgramMilliseconds / millisecondsPerMinute) +
                           " minutes of program time",
                       notice);
    }
    const std::vector<int> readable = virtualKeys(programKeys);
    for (const scripted::TimedKey& key : script.keys) {
        if (std::find(readable.begin(), readable.end(), key.virtualKey) == readable.end()) {
            return notUsed("it presses a key this program does not read (its keys: " + programKeys + ")",
                           notice);
        }
    }
    return script;
}

}  // namespace modlab::web
