// A font: a face resolved through the face directory (fontconfig on the desktop), rendered with FreeType
// at a cell height in pixels, with its Windows-style metrics and a glyph cache. Strings are single-byte
// code page 1252.
#pragma once

#include <memory>
#include <string_view>

#include "gdi/surface.h"
#include "win32.h"

namespace modlab::gdi {

struct FontMetrics {
    int height = 0;  // ascent + descent, the cell height
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
};

class Font {
  public:
    virtual ~Font() = default;

    // Resolves the description: a positive lfHeight is the cell height in pixels, a negative one the
    // character (em) height, 0 a default. Face names such as "Arial Bold" name family and style.
    // When no usable face exists at all, prints one line naming the package to install and exits 1.
    static std::shared_ptr<const Font> create(const LOGFONTA& description);
    // The font a fresh device context starts with.
    static std::shared_ptr<const Font> systemFont();

    virtual const FontMetrics& metrics() const = 0;
    // Advance width of the string in pixels.
    virtual int textWidth(std::string_view text) const = 0;
    // Fills the cell box [left, left + textWidth) x [top, top + height) with `background`, then draws
    // the glyphs in `foreground` (anti-aliased against the background), clipped to the surface, and
    // records the text in the surface's visible texts.
    virtual void drawText(Surface& surface, int left, int top, std::string_view text, Color foreground,
                          Color background) const = 0;
    // The face and size the glyphs are drawn in, as a vector figure names them.
    virtual const std::shared_ptr<const TextFace>& face() const = 0;
};

// Draws the text as Font::drawText does and records the run in the surface's display list: what the
// text calls and the controls draw text with.
inline void drawTextRun(const Font& font, Surface& surface, int left, int top, std::string_view text,
                        Color foreground, Color background) {
    font.drawText(surface, left, top, text, foreground, background);
    if (surface.drawing().recording()) {
        const FontMetrics& metrics = font.metrics();
        surface.drawing().text(text, left, top, font.textWidth(text), metrics.height, top + metrics.ascent,
                               foreground & 0xFFFFFF, background & 0xFFFFFF, font.face());
    }
}

}  // namespace modlab::gdi
