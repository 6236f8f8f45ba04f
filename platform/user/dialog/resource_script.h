// Reads the dialog templates out of a resource script (.rc). Strict on purpose: it accepts the few
// statements the programs' scripts use and rejects everything else with the line and the reason, so a
// script the layer would misread fails the build instead of the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "user/dialog/dialog_template.h"

namespace modlab::dialog {

struct ResourceScriptResult {
    std::vector<DialogTemplate> dialogs;  // in the script's order; empty when there is an error
    int errorLine = 0;                    // 1-based; 0 when the script was read
    std::string errorMessage;
    bool ok() const { return errorLine == 0; }
};

// Understood: // and /* */ comments; LANGUAGE primary, sub; and
//   <id> DIALOG x, y, width, height
//   STYLE <style>   CAPTION "text"   FONT points, "face"      (each once, in any order; FONT required)
//   BEGIN (or {)
//       CONTROL "text", id, "BUTTON" or "EDIT", <style>, x, y, width, height
//   END (or })
// where <style> is a number or numbers joined by |, numbers are decimal or 0x hexadecimal, and a
// doubled quote inside a string stands for one quote. Strings are UTF-8, taken byte for byte.
ResourceScriptResult parseResourceScript(std::string_view script);

}  // namespace modlab::dialog
