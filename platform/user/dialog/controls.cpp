// The control classes' registration with the window layer.
#include "user/dialog/controls.h"
#include "user/window.h"

namespace modlab::dialog {

bool registerControlClasses() {
    auto& table = user::windowTable();
    const struct {
        const char* name;
        WNDPROC procedure;
    } classes[] = {{"BUTTON", pushButtonProc}, {"EDIT", editControlProc}};
    for (const auto& entry : classes) {
        // Classes already in the table are skipped, so createDialog can call this for every
        // dialog, and a call after a failure registers only what is still absent. BUTTON stays
        // registered even when EDIT fails.
        if (table.findClass(entry.name) == nullptr) {
            user::WindowClass windowClass;
            windowClass.name = entry.name;
            windowClass.procedure = entry.procedure;
            if (table.registerClass(windowClass) == 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace modlab::dialog
