// The main window's description (picture_description.h) as backends read it: made by the installed
// describer when a backend asks and the program may have run since the description was last made. The
// message queue says so each time the program comes back to it (to look at its queue or to wait), before
// it turns to the backend, which reads only from within those calls.
#pragma once

namespace modlab::user {

// The program may have changed its state: the next currentDescription() asks it again.
void noteProgramMayRun();

}  // namespace modlab::user
