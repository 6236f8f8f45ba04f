// Checking a link's script: the script language's parser held to a link's limits (its program time; an
// unknown key's message names the program's keys), its length and the program's keys, each refusal as a
// notice whose counts come from the limits.
#include "link_script.h"

#include <algorithm>
#include <vector>

namespace modlab::web {

namespace {

static_assert(longestLinkProgramMilliseconds % 60'000 == 0,
              "the notices name the program time a link may ask for in whole minutes");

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
            return notUsed("it is longer than " + scripted::countInProse(longestLinkScript) + " characters",
                           notice);
        case LinkFragment::Status::Decoded:
            break;
    }
    scripted::Script script;
    std::string error;
    // The parser's messages name the link's own limit and the program's keys.
    if (!scripted::parseScript(fragment.script, script, error,
                               {longestLinkProgramMilliseconds, programKeys})) {
        return notUsed(error, notice);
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
