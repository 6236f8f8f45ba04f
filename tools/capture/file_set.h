// Moving a capture's finished files from its private folders into place, all or none: every place is
// checked before the first file is replaced, each earlier file is kept aside until the whole set is in
// place, and a move that fails puts every place back as it was. It renames and links within each
// private folder's own file system and makes no file but the kept ones.
#pragma once

#include <string>
#include <vector>

namespace modlab::capture {

struct FileMove {
    std::string from;         // a finished file in a private folder
    std::string to;           // its place, in the folder that holds that private folder
    std::string asideFolder;  // the private folder, where an earlier file at `to` is kept meanwhile
};

// Moves every file to its place: an empty string when all went there, else the line to print
// ("cannot write TO: why"), with every place as it was before.
std::string moveAllIntoPlace(const std::vector<FileMove>& moves);

}  // namespace modlab::capture
