// Font creation: description to request, request to face, face to a sized font; the language fallback
// faces are chosen for. A missing font is
// something the user can fix, so it ends the program with one line that names the package to install.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gdi/font.h"
#include "gdi/text/face_name.h"
#include "gdi/text/font_library.h"
#include "gdi/text/freetype_font.h"

namespace modlab::gdi {

namespace {

// Control bytes would break the one line; the face name is otherwise printed as written.
std::string printable(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return result;
}

[[noreturn]] void exitForMissingFont(const text::FaceRequest& request) {
    std::string line = "modulation lab: no font for \"" + printable(request.faceName) + "\"";
    if (!request.acceptableFamilies.empty()) {
        line += " (the layout needs Liberation Sans, Arimo or Arial)";
    }
    line += "; install the Debian package fonts-liberation2\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::exit(1);
}

}  // namespace

std::shared_ptr<const Font> Font::create(const LOGFONTA& description) {
    const text::FaceRequest request = text::requestFromDescription(description);
    const std::shared_ptr<text::FontLibrary> library = text::FontLibrary::instance();
    std::shared_ptr<text::Face> face = library != nullptr ? library->resolve(request) : nullptr;
    std::shared_ptr<const Font> font;
    if (face != nullptr) {
        const text::FontSize size = text::chooseSize(face->design(), description.lfHeight);
        font = text::FreeTypeFont::create(library, std::move(face), size, request);
    }
    if (font == nullptr) {
        exitForMissingFont(request);
    }
    return font;
}

void setTextLanguage(std::string_view tag) {
    if (const std::shared_ptr<text::FontLibrary> library = text::FontLibrary::instance()) {
        // Fontconfig spells languages in lower case ("zh-cn").
        std::string language(tag);
        for (char& c : language) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        library->setLanguage(std::move(language));
    }
}

std::shared_ptr<const Font> Font::systemFont() {
    static const std::shared_ptr<const Font> font = [] {
        LOGFONTA description{};
        description.lfHeight = text::defaultCellHeight;
        std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", "Arial Bold");
        return create(description);
    }();
    return font;
}

}  // namespace modlab::gdi
