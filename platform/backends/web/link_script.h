// The script of the link a page was opened with (program.html#script=...), read with the capture
// tool's parser and checked against what a link may ask of the program.
#pragma once

#include <cstdint>
#include <optional>

#include "capture/script.h"

namespace modlab::web {

// What a link's script may ask for: its length as the fragment decodes, and the program's time.
constexpr int longestLinkScript = 2'000;
constexpr std::int64_t longestLinkProgramMilliseconds = 10 * 60'000;

// The link's script; nothing when the link has none, or when it cannot be used: then the page shows a
// one-line notice that names what was not understood, and the program starts at its first screen.
std::optional<capture::Script> readLinkScript();

}  // namespace modlab::web
