// What a font description asks for: the family, weight and slant read from a face name such as
// "Arial Bold" and from the weight and italic fields. It only interprets names; fontconfig does the matching.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32.h"

namespace modlab::gdi::text {

struct FaceRequest {
    std::string faceName;  // as written in the description, for messages
    std::string family;    // empty: fontconfig's default family
    int weight = 400;      // OpenType weight, 1 to 1000; 700 is bold
    bool italic = false;
    // Families that keep the layout as designed; a face of another family is not acceptable.
    // Empty: any scalable face will do.
    std::vector<std::string> acceptableFamilies;
};

// The face name of a description: at most LF_FACESIZE bytes, up to the first NUL.
std::string faceNameOf(const LOGFONTA& description);

// Splits trailing style words ("Bold", "Italic", "Black", ...) off the face name; the remaining words
// name the family. lfWeight >= the style word's weight raises the weight; lfItalic or a style word
// makes it italic.
FaceRequest requestFromDescription(const LOGFONTA& description);

// Whether two family names are the same, ignoring ASCII case.
bool sameFamily(std::string_view a, std::string_view b);

}  // namespace modlab::gdi::text
