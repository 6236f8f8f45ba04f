// Reading a link's script: the fragment's text from the page, the capture tool's parser, and the limits
// of a link: its length, ten minutes of program time, and only the keys the program reads.
#include "link_start.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" {
int web_js_link_script(char* buffer, int capacity);
int web_js_program_keys(char* buffer, int capacity);
void web_js_link_notice(const char* text, int length);
}

namespace modlab::web {

namespace {

std::nullopt_t notUsed(const std::string& reason) {
    const std::string notice =
        "This link's script was not used: " + reason + ". The program starts at its first screen.";
    web_js_link_notice(notice.data(), static_cast<int>(notice.size()));
    return std::nullopt;
}

// The virtual keys the program reads, from the page's list of them in the script language.
std::vector<int> programKeys(std::string& names) {
    names.assign(200, '\0');
    names.resize(static_cast<std::size_t>(std::max(web_js_program_keys(names.data(), 200), 0)));
    capture::Script keys;
    std::string error;
    if (!capture::parseScript(names, keys, error)) {
        return {};
    }
    std::vector<int> virtualKeys;
    for (const capture::TimedKey& key : keys.keys) {
        virtualKeys.push_back(key.virtualKey);
    }
    return virtualKeys;
}

}  // namespace

std::optional<capture::Script> readLinkScript() {
    std::string text(longestLinkScript, '\0');
    const int length = web_js_link_script(text.data(), longestLinkScript);
    if (length == 0) {
        return std::nullopt;
    }
    if (length == -1) {
        return notUsed("it is not valid percent-encoding");
    }
    if (length < 0) {
        return notUsed("it is longer than 2,000 characters");
    }
    text.resize(static_cast<std::size_t>(length));

    capture::Script script;
    std::string error;
    if (!capture::parseScript(text, script, error)) {
        return notUsed(error);
    }
    if (script.endMilliseconds > longestLinkProgramMilliseconds) {
        return notUsed("it asks for more than ten minutes of program time");
    }
    std::string names;
    const std::vector<int> readable = programKeys(names);
    for (const capture::TimedKey& key : script.keys) {
        if (std::find(readable.begin(), readable.end(), key.virtualKey) == readable.end()) {
            return notUsed("it presses a key this program does not read (its keys: " + names + ")");
        }
    }
    return script;
}

}  // namespace modlab::web
