// The installed describer and its last description, made again on demand once the program has run.
#include "description_keeper.h"

#include "user/backend.h"

namespace modlab {

namespace {

struct DescriptionKeeper {
    Describer describer = nullptr;
    PictureDescription description;
    bool stale = true;
};

DescriptionKeeper& keeper() {
    static DescriptionKeeper kept;
    return kept;
}

}  // namespace

void installDescriber(Describer describer) {
    keeper() = DescriptionKeeper{describer, {}, true};
}

const PictureDescription& currentDescription() {
    DescriptionKeeper& kept = keeper();
    if (kept.stale && kept.describer != nullptr) {
        PictureDescription now;
        kept.describer(now);
        kept.description = std::move(now);
    }
    kept.stale = false;
    return kept.description;
}

void user::noteProgramMayRun() {
    keeper().stale = true;
}

}  // namespace modlab
