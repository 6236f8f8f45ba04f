// The browser's face directory: the faces the page copies into the program's memory before the program
// starts (platform/backends/web/web_faces.js), which FreeType reads from there. There is no font
// matching beyond family, weight and slant; a family the program does not carry gets the nearest face it
// does carry.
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
            std::size_t size = 0;
            if (const unsigned char* bytes = web_js_face_bytes(face->file, &size)) {
                files.push_back(FaceFile{face->file, 0, {bytes, size}});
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
