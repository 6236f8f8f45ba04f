// printableText: each byte outside printable ASCII written as a \x escape with two hex digits.
#include "backends/printable_text.h"

namespace modlab {

std::string printableText(std::string_view text) {
    constexpr char hexDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c >= ' ' && c <= '~') {
            shown += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            shown += {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
        }
    }
    return shown;
}

}  // namespace modlab
