// Writes the description as JSON and CSV and hands both to web_description.js.
#include "description_hand_over.h"

#include <string>

#include "backends/description_data.h"
#include "web_imports.h"

namespace modlab::web {

void DescriptionHandOver::handOver(int windowId, const PictureDescription& description) {
    if (description == shown_) {
        return;
    }
    shown_ = description;
    const std::string json = descriptionJson(description);
    const std::string csv = descriptionCsv(description);
    web_js_set_description(windowId, json.data(), static_cast<int>(json.size()), csv.data(),
                           static_cast<int>(csv.size()));
}

}  // namespace modlab::web
