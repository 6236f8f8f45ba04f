// Interprets face names: trailing style words become weight and slant, the rest is the family.
// Arial asks for a metric-compatible family, so that text keeps the widths the layouts were made for.
#include "gdi/text/face_name.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace modlab::gdi::text {

namespace {

struct StyleWord {
    std::string_view word;
    int weight;  // 0: does not change the weight
    bool italic;
};

// Words are compared whole and one at a time, so "Arial ExtraBold" gives weight 800, while "Arial
// Extra Bold" gives 700 and the family "Arial Extra".
constexpr std::array<StyleWord, 17> styleWords = {{
    {"thin", 100, false},
    {"extralight", 200, false},
    {"ultralight", 200, false},
    {"light", 300, false},
    {"regular", 400, false},
    {"normal", 400, false},
    {"book", 400, false},
    {"medium", 500, false},
    {"semibold", 600, false},
    {"demibold", 600, false},
    {"bold", 700, false},
    {"extrabold", 800, false},
    {"ultrabold", 800, false},
    {"black", 900, false},
    {"heavy", 900, false},
    {"italic", 0, true},
    {"oblique", 0, true},
}};

// Bytes outside A to Z pass unchanged whatever the locale, so accented letters of code page 1252
// match only in the same case.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

const StyleWord* findStyleWord(std::string_view word) {
    for (const StyleWord& style : styleWords) {
        if (sameFamily(word, style.word)) {
            return &style;
        }
    }
    return nullptr;
}

// The words are views into `text`, whose characters must outlive them. Runs of spaces yield no
// empty words.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', position);
        if (start == std::string_view::npos) {
            break;
        }
        // After the last word `find` returns npos, which `min` turns into the end of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        position = end;
    }
    return words;
}

}  // namespace

bool sameFamily(std::string_view a, std::string_view b) {
    // The size test comes first because `std::equal` reads as many characters from `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string faceNameOf(const LOGFONTA& description) {
    const char* name = description.lfFaceName;
    // The search stops at LF_FACESIZE, so a name that fills the array without a terminator is not
    // read beyond it.
    const std::size_t length = static_cast<std::size_t>(std::find(name, name + LF_FACESIZE, '\0') - name);
    return std::string(name, length);
}

// "Arial Bold Italic" with lfWeight 400 loses "Italic", then "Bold", leaving family "Arial",
// weight max(700, 400) = 700 and italic set.
FaceRequest requestFromDescription(const LOGFONTA& description) {
    FaceRequest request;
    // `words` below points into this string, so it must stay unchanged until the family is joined.
    request.faceName = faceNameOf(description);

    // Style words come off the end; the first word always stays, so "Black" alone is a family.
    std::vector<std::string_view> words = splitWords(request.faceName);
    int styleWeight = 0;
    bool styleItalic = false;
    while (words.size() > 1) {
        const StyleWord* style = findStyleWord(words.back());
        if (style == nullptr) {
            break;
        }
        styleWeight = std::max(styleWeight, style->weight);
        styleItalic = styleItalic || style->italic;
        words.pop_back();
    }
    for (std::string_view word : words) {
        if (!request.family.empty()) {
            request.family += ' ';
        }
        request.family += word;
    }

    const int requestedWeight = static_cast<int>(std::clamp<LONG>(description.lfWeight, 0, 1000));
    // The heavier of name and description wins; 0 means that neither gave a weight.
    request.weight = std::max(styleWeight, requestedWeight);
    if (request.weight == 0) {
        request.weight = 400;
    }
    request.italic = styleItalic || description.lfItalic != 0;

    // Tested after the style words are gone, so "arial bold" is limited too, but "Arial Narrow" is
    // not.
    if (sameFamily(request.family, "Arial")) {
        request.acceptableFamilies = {"Arial", "Liberation Sans", "Arimo"};
    }
    return request;
}

}  // namespace modlab::gdi::text
