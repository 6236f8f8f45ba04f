// The one owner of the face directory and the FreeType library, and the faces opened from them.
// It resolves requests to faces, and characters a face lacks to other faces; it does not size, render or
// measure anything.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "gdi/text/face_directory.h"
#include "gdi/text/face_name.h"
#include "gdi/text/font_scale.h"

namespace modlab::gdi::text {

class FontLibrary;

// An opened face, shared by every font made from the same file; it keeps the library alive.
class Face {
  public:
    Face(std::shared_ptr<FontLibrary> library, FT_Face face, DesignMetrics design);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face handle() const { return face_; }
    const DesignMetrics& design() const { return design_; }

  private:
    std::shared_ptr<FontLibrary> library_;  // outlives face_
    FT_Face face_;
    DesignMetrics design_;
};

class FontLibrary : public std::enable_shared_from_this<FontLibrary> {
  public:
    // The process's library, made on first use and released at exit once no font holds it.
    // Null when the face directory or FreeType cannot start.
    static std::shared_ptr<FontLibrary> instance();

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The best scalable face for the request, or null when no acceptable one exists.
    std::shared_ptr<Face> resolve(const FaceRequest& request);
    // The best face of any family that holds `codePoint`, for a character the request's face lacks;
    // null when no face holds it.
    std::shared_ptr<Face> fallback(const FaceRequest& request, char32_t codePoint);

    // The language of the texts drawn (a BCP 47 tag; empty: the system's), for fallbacks.
    void setLanguage(std::string language) { language_ = std::move(language); }

  private:
    FontLibrary(std::unique_ptr<FaceDirectory> directory, FT_Library freetype);

    std::shared_ptr<Face> bestMatch(const FaceRequest& request, bool exactFamilyOnly);
    std::shared_ptr<Face> open(const FaceFile& file);

    std::unique_ptr<FaceDirectory> directory_;
    FT_Library freetype_;
    std::map<std::pair<std::string, int>, std::weak_ptr<Face>> openFaces_;
    std::string language_;
};

}  // namespace modlab::gdi::text
