// A font at one pixel size of a shared face: its metrics, and glyphs rendered once per byte value and
// kept. It draws opaque text cells on a surface and records the text in the surface's visible texts;
// it does not resolve names (see font_library.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
    // Null when the face cannot be set to the size.
    static std::shared_ptr<const FreeTypeFont> create(std::shared_ptr<Face> face, FontSize size, int weight);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    const FontMetrics& metrics() const override { return metrics_; }
    const std::shared_ptr<const TextFace>& face() const override;
    int textWidth(std::string_view text) const override;
    void drawText(Surface& surface, int left, int top, std::string_view text, Color foreground,
                  Color background) const override;

    // The glyph of a code page 1252 byte, rendered on first use.
    const Glyph& glyph(unsigned char byte) const;

  private:
    FreeTypeFont(std::shared_ptr<Face> face, FT_Size size, const FontMetrics& metrics);

    std::int64_t advanceSum(std::string_view text) const;
    // Every blend of background towards foreground, by coverage; kept for the last colour pair.
    const std::array<Color, 256>& colorRamp(Color foreground, Color background) const;
    Glyph render(unsigned char byte) const;

    std::shared_ptr<Face> face_;  // outlives size_
    FT_Size size_;
    FontMetrics metrics_;
    mutable std::array<std::unique_ptr<const Glyph>, 256> glyphs_;
    struct ColorRamp {
        Color foreground = 0;
        Color background = 0;
        bool valid = false;
        std::array<Color, 256> colors{};
    };
    mutable ColorRamp ramp_;
    mutable std::shared_ptr<const TextFace> description_;  // made when first asked for
};

}  // namespace modlab::gdi::text
