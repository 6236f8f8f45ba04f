// The installed describer and the main window's description, refreshed before each wait.
#include "description_keeper.h"

#include <utility>

#include "user/backend.h"
#include "user/user.h"
#include "window.h"

namespace modlab {

namespace {

Describer& installedDescriber() {
    static Describer describer = nullptr;
    return describer;
}

}  // namespace

void installDescriber(Describer describer) {
    installedDescriber() = describer;
}

void user::keepDescriptionCurrent() {
    const Describer describer = installedDescriber();
    Window* window = describer != nullptr ? windowTable().find(mainWindow()) : nullptr;
    if (window == nullptr) {
        return;
    }
    PictureDescription now;
    describer(now);
    if (now == window->surface.description()) {
        return;
    }
    window->surface.describe(std::move(now));
    presentWindow(*window);
}

}  // namespace modlab
