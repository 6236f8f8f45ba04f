// An engine's life bound to its front end's: when the front end ends, even killed outright (which runs
// none of its clean-up), or the engine is interrupted, the engine removes the private folders it writes
// in and ends by that signal. Linux only (the parent's death signal).
#pragma once

#include <string>
#include <vector>

namespace modlab::capture {

// Binds this process to its parent `frontEnd` and to at most two private folders, each holding files
// only; call once, before the capture starts. When the front end has already gone, the engine ends here.
void endWithFrontEnd(int frontEnd, const std::vector<std::string>& privateFolders);

}  // namespace modlab::capture
