// The main window's description (picture_description.h), kept current on its surface: the describer an
// entry point installed is asked before every wait, so that what a backend shows or writes while the
// program waits is the program's state as it stands, also after a change that drew nothing (a pause).
#pragma once

namespace modlab::user {

// Describes the main window's picture again; when the description changed, the window is presented.
// Does nothing without a describer or a main window.
void keepDescriptionCurrent();

}  // namespace modlab::user
