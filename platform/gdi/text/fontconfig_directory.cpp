// The desktop's face directory: fontconfig's sorted list for the request, which applies its aliases (such
// as Arial to Liberation Sans), filtered to scalable faces of the families the request accepts; and for a
// character the face lacks, fontconfig's faces that hold it, nearest the request's family and the
// language's own forms first (Debian's Noto Sans CJK SC for Chinese, JP for Japanese).
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "gdi/text/face_directory.h"

namespace modlab::gdi::text {

namespace {

// Null once n is past the last value, which is how callers find the end of a list. The string
// belongs to the pattern and must not be used after the pattern is destroyed.
const char* stringOf(FcPattern* pattern, const char* object, int n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(value);
}

// A font may carry several family names, such as translated ones, so each is compared until one
// matches or the list ends.
bool hasFamily(FcPattern* font, std::string_view family) {
    for (int n = 0;; ++n) {
        const char* name = stringOf(font, FC_FAMILY, n);
        if (name == nullptr) {
            return false;
        }
        if (sameFamily(name, family)) {
            return true;
        }
    }
}

bool hasAnyFamily(FcPattern* font, const std::vector<std::string>& families) {
    return std::any_of(families.begin(), families.end(),
                       [font](const std::string& family) { return hasFamily(font, family); });
}

class FontconfigDirectory final : public FaceDirectory {
  public:
    explicit FontconfigDirectory(FcConfig* config) : config_(config) {}
    ~FontconfigDirectory() override { FcConfigDestroy(config_); }
    FontconfigDirectory(const FontconfigDirectory&) = delete;
    FontconfigDirectory& operator=(const FontconfigDirectory&) = delete;

    std::vector<FaceFile> candidates(const FaceRequest& request, bool exactFamilyOnly) override {
        FcPattern* pattern = patternFor(request, exactFamilyOnly ? request.faceName : request.family);
        std::vector<FaceFile> files = sortedFaces(pattern, [&](FcPattern* candidate) {
            return exactFamilyOnly ? hasFamily(candidate, request.faceName)
                                   : request.acceptableFamilies.empty() ||
                                         hasAnyFamily(candidate, request.acceptableFamilies);
        });
        FcPatternDestroy(pattern);
        return files;
    }

    std::vector<FaceFile> fallbacks(const FaceRequest& request, char32_t codePoint,
                                    const std::string& language) override {
        FcPattern* pattern = patternFor(request, request.family);
        FcCharSet* characters = FcCharSetCreate();
        FcCharSetAddChar(characters, codePoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
        FcCharSetDestroy(characters);
        if (!language.empty()) {
            // Put before the languages of the locale, which FcDefaultSubstitute adds after it.
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
        }
        std::vector<FaceFile> files = sortedFaces(pattern, [codePoint](FcPattern* candidate) {
            FcCharSet* held = nullptr;
            return FcPatternGetCharSet(candidate, FC_CHARSET, 0, &held) == FcResultMatch &&
                   FcCharSetHasChar(held, codePoint);
        });
        FcPatternDestroy(pattern);
        return files;
    }

  private:
    FcPattern* patternFor(const FaceRequest& request, const std::string& family) {
        FcPattern* pattern = FcPatternCreate();
        if (!family.empty()) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        }
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.weight));
        FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        return pattern;
    }

    // The scalable faces fontconfig sorts nearest the pattern, those `accept`s.
    template <typename Accept>
    std::vector<FaceFile> sortedFaces(FcPattern* pattern, Accept accept) {
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        std::vector<FaceFile> files;
        for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
            FcPattern* candidate = sorted->fonts[i];
            FcBool scalable = FcFalse;
            const char* file = stringOf(candidate, FC_FILE, 0);
            if (file == nullptr || FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable) != FcResultMatch ||
                !scalable || !accept(candidate)) {
                continue;
            }
            int index = 0;
            FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
            files.push_back(FaceFile{file, index, {}});
        }
        if (sorted != nullptr) {
            FcFontSetDestroy(sorted);
        }
        return files;
    }

    FcConfig* config_;
};

}  // namespace

std::unique_ptr<FaceDirectory> FaceDirectory::open() {
    // This returns a new configuration owned by the caller, which the directory's destructor
    // releases.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return nullptr;
    }
    return std::make_unique<FontconfigDirectory>(config);
}

}  // namespace modlab::gdi::text
