// A font at one pixel size of a shared face: its metrics, and glyphs rendered once per character and
// kept, from the face or, for a character the face lacks, from a fallback face at the same size on the
// same baseline. It draws UTF-8 text as opaque cells on a surface and records the text in the surface's
// visible texts; it does not resolve names (see font_library.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "gdi/font.h"
#include "gdi/text/font_library.h"

namespace modlab::gdi::text {

// One rendered character: 8-bit coverage, placed relative to the pen position on the baseline.
struct Glyph {
    int advance = 0;  // whole pixels
    int left = 0;     // from the pen position to the bitmap's first column
    int top = 0;      // from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows * width, top row first
};

class FreeTypeFont final : public Font {
  public:
    // Null when the face cannot be set to the size. `request` is what the face was resolved from; the
    // library finds the fallback faces for it.
    static std::shared_ptr<const FreeTypeFont> create(std::shared_ptr<FontLibrary> library,
                                                      std::shared_ptr<Face> face, FontSize size,
                                                      FaceRequest request);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    const FontMetrics& metrics() const override { return metrics_; }
    const std::shared_ptr<const TextFace>& face() const override;
    std::vector<TextFaceSpan> faceSpans(std::string_view text) const override;
    int textWidth(std::string_view text) const override;
    void drawText(Surface& surface, int left, int top, std::string_view text, Color foreground,
                  Color background) const override;

    // The glyph of a character, rendered on first use; code point 0 (also what malformed UTF-8 reads
    // as) is the face's default glyph, as is a character no face holds.
    const Glyph& glyph(char32_t codePoint) const;

  private:
    // A face set to the font's size; several fonts share a face, each with a size of its own.
    class SizedFace {
      public:
        static std::unique_ptr<SizedFace> create(std::shared_ptr<Face> face, int pixelsPerEm);
        ~SizedFace();
        SizedFace(const SizedFace&) = delete;
        SizedFace& operator=(const SizedFace&) = delete;
        FT_Face handle() const { return face_->handle(); }
        const Face& source() const { return *face_; }
        // Renders the glyph with that index into `glyph`; false (and `glyph` untouched) on failure.
        bool render(FT_UInt index, Glyph& glyph) const;

      private:
        SizedFace(std::shared_ptr<Face> face, FT_Size size, bool hinted)
            : face_(std::move(face)), size_(size), hinted_(hinted) {}
        std::shared_ptr<Face> face_;  // outlives size_
        FT_Size size_;
        bool hinted_;  // the face has a TrueType hinting program, which its glyphs are drawn with
    };

    FreeTypeFont(std::shared_ptr<FontLibrary> library, std::unique_ptr<SizedFace> primary,
                 FaceRequest request, int pixelsPerEm, const FontMetrics& metrics);

    std::int64_t advanceSum(std::string_view text) const;
    // Every blend of background towards foreground, by coverage; kept for the last colour pair.
    const std::array<Color, 256>& colorRamp(Color foreground, Color background) const;
    Glyph render(char32_t codePoint) const;
    // A face at this size that holds `codePoint`, which the primary face lacks; null when none does.
    const SizedFace* fallbackFor(char32_t codePoint) const;

    std::shared_ptr<FontLibrary> library_;
    std::unique_ptr<SizedFace> primary_;
    FaceRequest request_;  // for fallback faces: the weight and slant asked for, the family drawn
    int pixelsPerEm_;
    FontMetrics metrics_;
    mutable std::vector<std::unique_ptr<SizedFace>> fallbacks_;  // in the order they were found
    // Code points below 256 (every character of the Latin texts) in a table, the others by value.
    mutable std::array<std::unique_ptr<const Glyph>, 256> latinGlyphs_;
    mutable std::map<char32_t, std::unique_ptr<const Glyph>> otherGlyphs_;
    struct ColorRamp {
        Color foreground = 0;
        Color background = 0;
        bool valid = false;
        std::array<Color, 256> colors{};
    };
    mutable ColorRamp ramp_;
    std::shared_ptr<const TextFace> describe(const SizedFace& sized) const;
    mutable std::shared_ptr<const TextFace> description_;  // made when first asked for
    // The fallback faces' descriptions, made as a vector figure's text first asks for each.
    mutable std::map<const SizedFace*, std::shared_ptr<const TextFace>> fallbackDescriptions_;
};

}  // namespace modlab::gdi::text
