// The browser's face directory: the faces the page copies into the program's memory before the program
// starts (platform/backends/web/web_faces.js), which FreeType reads from there. There is no font
// matching beyond family, weight and slant; a family the program does not carry gets the nearest face it
// does carry. A character a face lacks comes from another face the page handed over: a Russian page
// hands the two faces' Cyrillic, a Chinese or Japanese page the Noto Sans CJK face of its language.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "gdi/text/face_directory.h"

// The bytes of a face the page handed over, by its file name, or null when it handed none.
extern "C" const unsigned char* web_js_face_bytes(const char* name, std::size_t* size);

namespace modlab::gdi::text {

namespace {

struct EmbeddedFace {
    const char* family;
    int weight;
    bool italic;
    const char* file;
};

// Every face the programs ask for: they draw in "Arial Bold", which Liberation Sans Bold matches metric
// for metric; a family the page does not carry, such as the dialogs' own, gets DejaVu Sans Bold, the
// face a Debian desktop's fontconfig gives it, so that a dialog is laid out and drawn alike. DejaVu
// comes first: where the two are equally near, an unknown family takes it.
constexpr std::array embeddedFaces{
    EmbeddedFace{"DejaVu Sans", 700, false, "DejaVuSans-Bold.ttf"},
    EmbeddedFace{"Liberation Sans", 700, false, "LiberationSans-Bold.ttf"},
};

// The faces for the characters the faces above lack, each cut to a language's characters
// (platform/backends/web/CMakeLists.txt); a page hands over only its language's. A face's own family
// is tried first (the Cyrillic of the face drawn), then the others in this order.
struct FallbackFace {
    const char* family;
    const char* file;
};
constexpr std::array fallbackFaces{
    FallbackFace{"Liberation Sans", "LiberationSans-Bold-ru.ttf"},
    FallbackFace{"DejaVu Sans", "DejaVuSans-Bold-ru.ttf"},
    FallbackFace{"Noto Sans CJK SC", "NotoSansCJKsc-Bold.ttf"},
    FallbackFace{"Noto Sans CJK JP", "NotoSansCJKjp-Bold.ttf"},
};

void appendCarried(std::vector<FaceFile>& files, const char* name) {
    std::size_t size = 0;
    if (const unsigned char* bytes = web_js_face_bytes(name, &size)) {
        files.push_back(FaceFile{name, 0, {bytes, size}});
    }
}

// How far a face is from the request: slant first, then weight.
int distance(const EmbeddedFace& face, const FaceRequest& request) {
    constexpr int slantPenalty = 10'000;
    return (face.italic != request.italic ? slantPenalty : 0) + std::abs(face.weight - request.weight);
}

class EmbeddedDirectory final : public FaceDirectory {
  public:
    std::vector<FaceFile> candidates(const FaceRequest& request, bool exactFamilyOnly) override {
        std::vector<const EmbeddedFace*> faces;
        for (const EmbeddedFace& face : embeddedFaces) {
            const bool acceptable =
                exactFamilyOnly
                    ? sameFamily(face.family, request.faceName)
                    : request.acceptableFamilies.empty() ||
                          std::any_of(request.acceptableFamilies.begin(), request.acceptableFamilies.end(),
                                      [&face](const std::string& f) { return sameFamily(face.family, f); });
            if (acceptable) {
                faces.push_back(&face);
            }
        }
        // The requested family's own faces come before the substitutes.
        std::stable_sort(faces.begin(), faces.end(),
                         [&request](const EmbeddedFace* a, const EmbeddedFace* b) {
                             const bool aNamed = sameFamily(a->family, request.family);
                             const bool bNamed = sameFamily(b->family, request.family);
                             if (aNamed != bNamed) {
                                 return aNamed;
                             }
                             return distance(*a, request) < distance(*b, request);
                         });
        std::vector<FaceFile> files;
        for (const EmbeddedFace* face : faces) {
            appendCarried(files, face->file);
        }
        return files;
    }

    // The language chose which fallback faces the page carries, so it needs no weighing here.
    std::vector<FaceFile> fallbacks(const FaceRequest& request, char32_t, const std::string&) override {
        std::vector<FaceFile> files;
        for (const bool ownFamily : {true, false}) {
            for (const FallbackFace& face : fallbackFaces) {
                if (sameFamily(face.family, request.family) == ownFamily) {
                    appendCarried(files, face.file);
                }
            }
        }
        return files;
    }
};

}  // namespace

std::unique_ptr<FaceDirectory> FaceDirectory::open() {
    return std::make_unique<EmbeddedDirectory>();
}

}  // namespace modlab::gdi::text
