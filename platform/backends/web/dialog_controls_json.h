// A dialog's controls as JSON, the form in which the page gets them (web_windows.js, web/dialog_layer.js):
// strings in the platform's UTF-8.
#pragma once

#include <string>
#include <vector>

#include "user/backend.h"

namespace modlab::web {

// {"controls": [{"kind": "button", "x": X, "y": Y, "width": W, "height": H, "label": "OK"},
//  {"kind": "text", "x": X, "y": Y, "width": W, "height": H, "lineHeight": L, "firstLine": F,
//   "pageLines": P, "lines": [{"wrapped": true, "runs": [{"text": "...", "left": A, "right": B}, ...]},
//   ...]}, ...]}, in
//  the dialog's client pixels; a wrapped line goes on at the next without a line break.
std::string dialogControlsJson(const std::vector<DialogControl>& controls);

}  // namespace modlab::web
