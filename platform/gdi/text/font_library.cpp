// Faces through FreeType, from the files the face directory names in order of preference: the first one
// that opens, is scalable, has a Unicode character map and usable vertical metrics wins.
#include "gdi/text/font_library.h"

#include <array>
#include <utility>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

namespace modlab::gdi::text {

namespace {

// The average character width as Arial's own OS/2 table defines it: the advances of a-z and the space,
// weighted by their frequency in English text. Fonts disagree on what xAvgCharWidth averages (Liberation
// Sans averages every glyph, 30 % wider), and the layouts place text in multiples of the average width,
// so it is computed here the one way. 0 when the face lacks one of the characters.
int weightedLowercaseWidth(FT_Face face) {
    constexpr std::array<int, 26> letterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                                   56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    constexpr int spaceWeight = 166;  // the weights add up to 1000
    long sum = 0;
    for (int i = 0; i <= 26; ++i) {
        const FT_ULong character = i < 26 ? static_cast<FT_ULong>('a' + i) : ' ';
        const FT_UInt index = FT_Get_Char_Index(face, character);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) {
            return 0;
        }
        sum += (i < 26 ? letterWeights[static_cast<std::size_t>(i)] : spaceWeight) * face->glyph->advance.x;
    }
    return static_cast<int>(sum / 1000);
}

// Design metrics from the OS/2, hhea and head tables, falling back to FreeType's generic values for
// faces without them. False when the face has no usable vertical extent.
bool readDesignMetrics(FT_Face face, DesignMetrics& design) {
    design.unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    design.hheaAscender = hhea != nullptr ? hhea->Ascender : face->ascender;
    design.hheaDescender = hhea != nullptr ? hhea->Descender : face->descender;
    design.hheaLineGap = hhea != nullptr ? hhea->Line_Gap : face->height - (face->ascender - face->descender);
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        design.winAscent = os2->usWinAscent;
        design.winDescent = os2->usWinDescent;
    } else {
        design.winAscent = design.hheaAscender;
        design.winDescent = -design.hheaDescender;
    }
    design.averageCharWidth = weightedLowercaseWidth(face);
    if (design.averageCharWidth <= 0) {
        design.averageCharWidth = (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
                                      ? os2->xAvgCharWidth
                                      : face->units_per_EM / 2;
    }
    design.boundingBoxWidth = static_cast<int>(face->bbox.xMax - face->bbox.xMin);
    return design.unitsPerEm > 0 && design.winAscent > 0 && design.winAscent + design.winDescent > 0;
}

}  // namespace

Face::Face(std::shared_ptr<FontLibrary> library, FT_Face face, DesignMetrics design)
    : library_(std::move(library)), face_(face), design_(design) {}

Face::~Face() {
    FT_Done_Face(face_);
}

std::shared_ptr<FontLibrary> FontLibrary::instance() {
    static const std::shared_ptr<FontLibrary> library = []() -> std::shared_ptr<FontLibrary> {
        std::unique_ptr<FaceDirectory> directory = FaceDirectory::open();
        if (directory == nullptr) {
            return nullptr;
        }
        FT_Library freetype = nullptr;
        if (FT_Init_FreeType(&freetype) != 0) {
            return nullptr;
        }
        return std::shared_ptr<FontLibrary>(new FontLibrary(std::move(directory), freetype));
    }();
    return library;
}

FontLibrary::FontLibrary(std::unique_ptr<FaceDirectory> directory, FT_Library freetype)
    : directory_(std::move(directory)), freetype_(freetype) {}

FontLibrary::~FontLibrary() {
    FT_Done_FreeType(freetype_);
}

std::shared_ptr<Face> FontLibrary::resolve(const FaceRequest& request) {
    // A face name that is itself an installed family ("Arial Black" where it exists) is taken as it stands;
    // otherwise its trailing style words have already been split off into weight and slant.
    if (!sameFamily(request.faceName, request.family)) {
        if (std::shared_ptr<Face> face = bestMatch(request, true)) {
            return face;
        }
    }
    return bestMatch(request, false);
}

std::shared_ptr<Face> FontLibrary::bestMatch(const FaceRequest& request, bool exactFamilyOnly) {
    for (const FaceFile& file : directory_->candidates(request, exactFamilyOnly)) {
        if (std::shared_ptr<Face> face = open(file)) {
            return face;
        }
    }
    return nullptr;
}

std::shared_ptr<Face> FontLibrary::fallback(const FaceRequest& request, char32_t codePoint) {
    for (const FaceFile& file : directory_->fallbacks(request, codePoint, language_)) {
        std::shared_ptr<Face> face = open(file);
        if (face != nullptr && FT_Get_Char_Index(face->handle(), codePoint) != 0) {
            return face;
        }
    }
    return nullptr;
}

std::shared_ptr<Face> FontLibrary::open(const FaceFile& file) {
    const auto key = std::make_pair(file.path, file.index);
    if (std::shared_ptr<Face> face = openFaces_[key].lock()) {
        return face;
    }
    FT_Face handle = nullptr;
    const FT_Error error =
        file.bytes.empty() ? FT_New_Face(freetype_, file.path.c_str(), file.index, &handle)
                           : FT_New_Memory_Face(freetype_, file.bytes.data(),
                                                static_cast<FT_Long>(file.bytes.size()), file.index, &handle);
    if (error != 0) {
        return nullptr;
    }
    DesignMetrics design;
    if (!FT_IS_SCALABLE(handle) || FT_Select_Charmap(handle, FT_ENCODING_UNICODE) != 0 ||
        !readDesignMetrics(handle, design)) {
        FT_Done_Face(handle);
        return nullptr;
    }
    auto face = std::make_shared<Face>(shared_from_this(), handle, design);
    openFaces_[key] = face;
    return face;
}

}  // namespace modlab::gdi::text
