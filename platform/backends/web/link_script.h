// The script of the link a page was opened with (program.html#script=...), checked against what a link
// may ask of the program: its length, its program time, and only the keys the program reads. The page
// decodes the fragment and shows the notice (main.cpp); the checks and the notice's words are here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backends/scripted/script.h"

namespace modlab::web {

// What a link's script may ask for: its length as the fragment decodes, and the program's time.
constexpr int longestLinkScript = 2'000;
constexpr std::int64_t longestLinkProgramMilliseconds = 10 * 60'000;

// What the page found after #script= in its fragment.
struct LinkFragment {
    enum class Status { Absent, Decoded, NotPercentEncoding, TooLong };
    Status status = Status::Absent;
    std::string script;  // when Decoded: the script, one byte a character
};

// The link's script; nothing when the link has none, or when it cannot be used: then `notice` is the
// one line the page shows, which names what was not understood (the program starts at its first
// screen). `programKeys` names the keys the program reads in the script language ("Up Down F1 F2").
std::optional<scripted::Script> checkLinkScript(const LinkFragment& fragment, const std::string& programKeys,
                                                std::string& notice);

}  // namespace modlab::web
