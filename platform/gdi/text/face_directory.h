// Where faces come from: the installed fonts through fontconfig on the desktop, the faces built into the
// program in the browser, and the faces that hold the characters a face lacks. A directory only names files
// (or hands their bytes) in order of preference; FontLibrary opens them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gdi/text/face_name.h"

namespace modlab::gdi::text {

struct FaceFile {
    std::string path;
    int index = 0;  // the face's index within a collection file
    // The file's bytes where the directory holds them in memory (the browser's faces: the module has no
    // file system); empty where FreeType reads the file at `path`.
    std::span<const unsigned char> bytes;
};

class FaceDirectory {
  public:
    // The directory of this build; null when it cannot start (fontconfig failed to load its configuration).
    static std::unique_ptr<FaceDirectory> open();

    virtual ~FaceDirectory() = default;
    // Scalable faces for the request, best first. With exactFamilyOnly, only faces of the family that the
    // whole face name names; otherwise faces of the request's family or, failing that, its nearest
    // substitute, limited to the acceptable families where the request names some.
    virtual std::vector<FaceFile> candidates(const FaceRequest& request, bool exactFamilyOnly) = 0;
    // Faces of any family that may hold `codePoint`, best first, for a character the face drawn lacks
    // (a Chinese text in a Latin face); the request names that face's family. `language`, a BCP 47 tag
    // or empty, picks among faces that draw the same character in a language's own way (the Chinese and
    // Japanese forms of a Han character); the caller checks that the face it opens holds the character.
    virtual std::vector<FaceFile> fallbacks(const FaceRequest& request, char32_t codePoint,
                                            const std::string& language) = 0;
};

}  // namespace modlab::gdi::text
