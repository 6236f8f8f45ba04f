// A font: a face resolved through the face directory (fontconfig on the desktop), rendered with FreeType
// at a cell height in pixels, with its Windows-style metrics and a glyph cache. Strings are UTF-8, their
// lengths in bytes; a character the face lacks comes from a fallback face that holds it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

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

// The language of the texts the program draws, a BCP 47 tag such as "zh-CN" or "ja" (empty: the
// system's locale): a character the asked face lacks is drawn in that language's forms where the
// fallback faces differ by language (the Han characters of Chinese and Japanese). Call it once the
// language is chosen, before the first text is drawn; fonts keep the glyphs they have rendered.
void setTextLanguage(std::string_view tag);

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
    // Advance width of the UTF-8 string in pixels; a malformed sequence counts as one default glyph.
    virtual int textWidth(std::string_view text) const = 0;
    // Fills the cell box [left, left + textWidth) x [top, top + height) with `background`, then draws
    // the glyphs in `foreground` (anti-aliased against the background), clipped to the surface, and
    // records the text in the surface's visible texts.
    virtual void drawText(Surface& surface, int left, int top, std::string_view text, Color foreground,
                          Color background) const = 0;
    // The face and size the glyphs are drawn in, as a vector figure names them.
    virtual const std::shared_ptr<const TextFace>& face() const = 0;
    // The text's parts by the faces that draw them, where some of its characters come from fallback
    // faces; empty where face() draws it all (every English text).
    virtual std::vector<TextFaceSpan> faceSpans(std::string_view text) const = 0;
};

// Draws the text as Font::drawText does and records the run in the surface's display list: what the
// text calls and the controls draw text with.
inline void drawTextRun(const Font& font, Surface& surface, int left, int top, std::string_view text,
                        Color foreground, Color background) {
    font.drawText(surface, left, top, text, foreground, background);
    if (surface.drawing().recording()) {
        const FontMetrics& metrics = font.metrics();
        surface.drawing().text(text, left, top, font.textWidth(text), metrics.height, top + metrics.ascent,
                               foreground & 0xFFFFFF, background & 0xFFFFFF, font.face(),
                               font.faceSpans(text));
    }
}

}  // namespace modlab::gdi
