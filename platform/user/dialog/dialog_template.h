// A dialog template as a resource script declares it, and the registry through which the templates
// compiled into a program reach DialogBoxParamA. Plain data: no windows are made here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modlab::dialog {

// A rectangle in dialog units: position and size.
struct DialogUnitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DialogUnitRect&) const = default;
};

struct ControlTemplate {
    std::string text;  // UTF-8
    int id = 0;
    std::string className;  // "BUTTON" or "EDIT", upper case
    std::uint32_t style = 0;
    DialogUnitRect rect;
    bool operator==(const ControlTemplate&) const = default;
};

struct DialogTemplate {
    int id = 0;
    int languagePrimary = 0;  // the LANGUAGE statement in force, 0 when there is none
    int languageSub = 0;
    std::uint32_t style = 0;
    std::string caption;
    int fontPointSize = 0;
    std::string fontFace;
    DialogUnitRect rect;
    std::vector<ControlTemplate> controls;  // in the script's order, which is also the tab order
    bool operator==(const DialogTemplate&) const = default;
};

// Makes a template findable by its id. The generated code of each resource script calls it during
// static initialisation; a second template with the same id replaces the first. Returns true so that
// the call can initialise a variable.
bool registerDialogTemplate(DialogTemplate dialogTemplate);
// The registered template with this id, or nullptr.
const DialogTemplate* findDialogTemplate(int id);

}  // namespace modlab::dialog
