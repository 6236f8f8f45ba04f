// The registry of the dialog templates compiled into the program. Function-local storage, so that
// registrations made during static initialisation in any order find it constructed.
#include "user/dialog/dialog_template.h"

#include <map>
#include <utility>

namespace modlab::dialog {
namespace {

std::map<int, DialogTemplate>& registry() {
    static std::map<int, DialogTemplate> templates;
    return templates;
}

}  // namespace

bool registerDialogTemplate(DialogTemplate dialogTemplate) {
    const int id = dialogTemplate.id;
    registry().insert_or_assign(id, std::move(dialogTemplate));
    return true;
}

const DialogTemplate* findDialogTemplate(int id) {
    const auto found = registry().find(id);
    return found == registry().end() ? nullptr : &found->second;
}

}  // namespace modlab::dialog
