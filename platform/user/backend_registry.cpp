// The backend in use: main() or a test installs one before the first window. Holds nothing else.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "backend_slot.h"
#include "user/backend.h"

namespace modlab {

std::unique_ptr<Backend>& user::backendSlot() {
    static std::unique_ptr<Backend> slot;
    return slot;
}

Backend& backend() {
    auto& slot = user::backendSlot();
    if (!slot) {
        std::fputs(
            "modlab: no backend is installed. Call modlab::installBackend() (or "
            "modlab::headless::installHeadlessBackend() in a test) before using any window function.\n",
            stderr);
        std::abort();
    }
    return *slot;
}

void installBackend(std::unique_ptr<Backend> newBackend) {
    user::backendSlot() = std::move(newBackend);
}

}  // namespace modlab
