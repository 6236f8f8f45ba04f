// moveAllIntoPlace: check every place, keep every earlier file aside, then rename; on a failure, undo
// the renames and bring the earlier files back.
#include "file_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "command_line.h"

namespace modlab::capture {

namespace {

struct Place {
    const FileMove* move = nullptr;
    bool hadEarlier = false;
    std::string kept;          // where the earlier file is kept, when there is one
    bool earlierAway = false;  // the earlier file itself was moved aside, not linked
    bool replaced = false;
};

// Puts every place back as it was: its earlier file where it had one, else nothing.
void restore(const std::vector<Place>& places) {
    for (const Place& place : places) {
        if (!place.replaced && !place.earlierAway) {
            continue;
        }
        if (place.hadEarlier) {
            std::rename(place.kept.c_str(), place.move->to.c_str());
        } else {
            unlink(place.move->to.c_str());
        }
    }
}

}  // namespace

std::string moveAllIntoPlace(const std::vector<FileMove>& moves) {
    // What the file system will refuse shows before anything changes: a folder in the way, a name too
    // long for it.
    std::vector<Place> places;
    for (const FileMove& move : moves) {
        Place place;
        place.move = &move;
        struct stat status {};
        if (lstat(move.to.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                return "cannot write " + move.to + ": it is a folder";
            }
            place.hadEarlier = true;
        } else if (errno != ENOENT) {
            return cannotWrite(move.to, errno);
        }
        places.push_back(place);
    }
    // An earlier file is kept under a second name, so that it stays in place until its new file replaces
    // it; where the file system gives no second names, it is moved aside itself.
    for (std::size_t i = 0; i < places.size(); ++i) {
        Place& place = places[i];
        if (!place.hadEarlier) {
            continue;
        }
        place.kept = place.move->asideFolder + "/earlier-" + std::to_string(i);
        if (link(place.move->to.c_str(), place.kept.c_str()) == 0) {
            continue;
        }
        if (std::rename(place.move->to.c_str(), place.kept.c_str()) != 0) {
            const int error = errno;
            restore(places);
            return cannotWrite(place.move->to, error);
        }
        place.earlierAway = true;
    }
    for (Place& place : places) {
        if (std::rename(place.move->from.c_str(), place.move->to.c_str()) != 0) {
            const int error = errno;
            restore(places);
            return cannotWrite(place.move->to, error);
        }
        place.replaced = true;
    }
    return "";
}

}  // namespace modlab::capture
