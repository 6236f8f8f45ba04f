// Fuzz target: the resource-script reader that the build runs on every program's script. Any bytes give
// either the templates or an error with a line of the script and a reason, never a crash or a hang.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "user/dialog/resource_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const modlab::dialog::ResourceScriptResult result = modlab::dialog::parseResourceScript(script);
    if (result.ok()) {
        FUZZ_CHECK(result.errorMessage.empty(), "a script that was read has no error message");
        for (const auto& dialog : result.dialogs) {
            for (const auto& control : dialog.controls) {
                FUZZ_CHECK(control.className == "BUTTON" || control.className == "EDIT",
                           "a control is of a class the layer has");
            }
        }
        return 0;
    }
    // Lines count from 1; an error at the very end names the line after the last line break.
    const auto lines = static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1;
    FUZZ_CHECK(result.errorLine >= 1 && result.errorLine <= lines, "an error names a line of the script");
    FUZZ_CHECK(!result.errorMessage.empty(), "an error says what is wrong");
    FUZZ_CHECK(result.dialogs.empty(), "a script with an error gives no templates");
    return 0;
}
