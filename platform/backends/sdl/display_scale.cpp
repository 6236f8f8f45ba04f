// Choosing the desktop's scale factor from the user's settings, and converting lengths and positions
// between client pixels and window pixels. No I/O: values come in through a lookup, problems go out as
// text.
#include "display_scale.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "backends/printable_text.h"

namespace modlab::sdl {

namespace {

// Longest stretch of a bad value quoted back to the user.
constexpr std::size_t quotedLength = 40;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A value as it may be shown on a terminal: shortened, and with no control sequence in it.
std::string quoted(std::string_view value) {
    return "\"" + printableText(value.substr(0, quotedLength)) +
           (value.size() > quotedLength ? "...\"" : "\"");
}

std::optional<int> wholeFactor(std::string_view text) {
    int factor = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || factor < 1 ||
        factor > maxDisplayScale) {
        return std::nullopt;
    }
    return factor;
}

// Dots per inch may be written with a fraction ("144.5"); anything that is not a finite positive number
// is unusable, and so is a density whose factor exceeds the largest.
std::optional<int> factorForDotsPerInch(std::string_view text) {
    double dotsPerInch = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dotsPerInch);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(dotsPerInch) || dotsPerInch <= 0.0 ||
        dotsPerInch >= (maxDisplayScale + 1) * static_cast<double>(dotsPerInchAtFactorOne)) {
        return std::nullopt;
    }
    return std::max(1, static_cast<int>(dotsPerInch / dotsPerInchAtFactorOne));
}

}  // namespace

int chooseDisplayScale(const SettingLookup& lookup, std::vector<std::string>& complaints) {
    const std::string range = "from 1 to " + std::to_string(maxDisplayScale);
    for (const char* variable : {"MODLAB_SCALE", "GDK_SCALE"}) {
        const std::optional<std::string> value = lookup(variable);
        if (!value || trimmed(*value).empty()) {
            continue;
        }
        if (const std::optional<int> factor = wholeFactor(trimmed(*value))) {
            return *factor;
        }
        complaints.push_back(std::string(variable) + "=" + quoted(*value) + " is not a whole number " +
                             range + "; ignored");
    }
    const std::optional<std::string> dotsPerInch = lookup(xftDpiResource);
    if (!dotsPerInch || trimmed(*dotsPerInch).empty()) {
        return 1;
    }
    if (const std::optional<int> factor = factorForDotsPerInch(trimmed(*dotsPerInch))) {
        return *factor;
    }
    complaints.push_back(
        std::string(xftDpiResource) + " " + quoted(*dotsPerInch) + " is not a density above 0 and below " +
        std::to_string((maxDisplayScale + 1) * dotsPerInchAtFactorOne) + " dots per inch; ignored");
    return 1;
}

int windowPixels(int origin, int clientPixels, int scale) {
    const long long pixels = origin + static_cast<long long>(clientPixels) * scale;
    return static_cast<int>(std::clamp<long long>(pixels, INT_MIN, INT_MAX));
}

int clientLength(int windowLength, int scale) {
    if (windowLength <= 0) {
        return 0;
    }
    return std::max(1, windowLength / scale);
}

int clientCoordinate(int windowCoordinate, int scale) {
    const int quotient = windowCoordinate / scale;
    return windowCoordinate % scale < 0 ? quotient - 1 : quotient;
}

}  // namespace modlab::sdl
