// An opt-in record of live objects for long runs (scripts/soak.sh): with MODLAB_OBJECT_LOG=<file> in the
// environment, a line "<seconds since start> <GDI objects> <device contexts> <windows>" is appended to the
// file every ten seconds at most, when the program is about to wait. Without the variable it does nothing.
#pragma once

namespace modlab::user {

void logLiveObjectsWhenDue();

}  // namespace modlab::user
