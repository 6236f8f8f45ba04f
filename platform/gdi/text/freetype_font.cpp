// Rendering with FreeType: UTF-8 read a character at a time, hinted glyphs at whole-pixel advances,
// grayscale coverage blended per channel. Every coordinate sum is 64-bit, so positions near the ends of
// the int range cannot overflow.
#include "gdi/text/freetype_font.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "gdi/text/utf8.h"

namespace modlab::gdi::text {

namespace {

// `over` laid on `under` with coverage alpha/255, per 8-bit channel, rounded to nearest.
Color blend(Color under, Color over, unsigned alpha) {
    Color result = 0;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const unsigned below = (under >> shift) & 0xFFu;
        const unsigned above = (over >> shift) & 0xFFu;
        result |= ((below * (255u - alpha) + above * alpha + 127u) / 255u) << shift;
    }
    return result;
}

// A half-open pixel range clipped to [0, limit).
struct Span {
    std::int64_t begin;
    std::int64_t end;
    bool empty() const { return begin >= end; }
};

Span clipped(std::int64_t begin, std::int64_t end, std::int64_t limit) {
    return {std::max<std::int64_t>(begin, 0), std::min(end, limit)};
}

// Whether the face carries a TrueType hinting program (Liberation Sans and DejaVu Sans, and the cuts of
// them the browser draws). Faces without one are drawn unhinted: the browser's FreeType draws Noto Sans
// CJK from a TrueType copy of its CFF outlines, which has no hints, so the desktop draws the CFF face
// unhinted too; the two then differ only by a few levels of anti-aliasing at some edge pixels, where
// quadratic and cubic curves are flattened apart.
bool hasHintingProgram(FT_Face face) {
    for (const FT_ULong table : {TTAG_fpgm, TTAG_prep}) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face, table, 0, nullptr, &length) == 0 && length > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<FreeTypeFont::SizedFace> FreeTypeFont::SizedFace::create(std::shared_ptr<Face> face,
                                                                         int pixelsPerEm) {
    FT_Size size = nullptr;
    if (FT_New_Size(face->handle(), &size) != 0) {
        return nullptr;
    }
    if (FT_Activate_Size(size) != 0 ||
        FT_Set_Pixel_Sizes(face->handle(), 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    const bool hinted = hasHintingProgram(face->handle());
    return std::unique_ptr<SizedFace>(new SizedFace(std::move(face), size, hinted));
}

FreeTypeFont::SizedFace::~SizedFace() {
    FT_Done_Size(size_);
}

bool FreeTypeFont::SizedFace::render(FT_UInt index, Glyph& glyph) const {
    FT_Face face = face_->handle();
    // Several sizes share the face; the one to render with must be the active one.
    const FT_Int32 hinting = hinted_ ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING;
    if (FT_Activate_Size(size_) != 0 ||
        FT_Load_Glyph(face, index, hinting | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<int>(std::max<FT_Pos>(0, (slot->advance.x + 32) >> 6));
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) {
        return true;
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
    const std::ptrdiff_t pitch = bitmap.pitch;
    for (int row = 0; row < glyph.rows; ++row) {
        // A negative pitch stores the rows bottom first.
        const std::ptrdiff_t sourceRow = pitch >= 0 ? row : glyph.rows - 1 - row;
        const std::uint8_t* source = bitmap.buffer + sourceRow * std::abs(pitch);
        std::copy(source, source + glyph.width,
                  glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return true;
}

std::shared_ptr<const FreeTypeFont> FreeTypeFont::create(std::shared_ptr<FontLibrary> library,
                                                         std::shared_ptr<Face> face, FontSize size,
                                                         FaceRequest request) {
    const FontMetrics metrics = computeMetrics(face->design(), size, request.weight);
    // Fallback faces are looked for near the face drawn, whatever family the description asked for.
    if (face->handle()->family_name != nullptr) {
        request.family = face->handle()->family_name;
        request.acceptableFamilies.clear();
    }
    std::unique_ptr<SizedFace> primary = SizedFace::create(std::move(face), size.pixelsPerEm);
    if (primary == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<const FreeTypeFont>(new FreeTypeFont(
        std::move(library), std::move(primary), std::move(request), size.pixelsPerEm, metrics));
}

FreeTypeFont::FreeTypeFont(std::shared_ptr<FontLibrary> library, std::unique_ptr<SizedFace> primary,
                           FaceRequest request, int pixelsPerEm, const FontMetrics& metrics)
    : library_(std::move(library)),
      primary_(std::move(primary)),
      request_(std::move(request)),
      pixelsPerEm_(pixelsPerEm),
      metrics_(metrics) {}

FreeTypeFont::~FreeTypeFont() = default;

const Glyph& FreeTypeFont::glyph(char32_t codePoint) const {
    std::unique_ptr<const Glyph>& slot =
        codePoint < latinGlyphs_.size() ? latinGlyphs_[codePoint] : otherGlyphs_[codePoint];
    if (slot == nullptr) {
        slot = std::make_unique<const Glyph>(render(codePoint));
    }
    return *slot;
}

const FreeTypeFont::SizedFace* FreeTypeFont::fallbackFor(char32_t codePoint) const {
    // The faces found for earlier characters first: a text's characters mostly come from one of them,
    // and asking the library means asking fontconfig.
    for (const std::unique_ptr<SizedFace>& fallback : fallbacks_) {
        if (FT_Get_Char_Index(fallback->handle(), codePoint) != 0) {
            return fallback.get();
        }
    }
    std::shared_ptr<Face> face = library_ != nullptr ? library_->fallback(request_, codePoint) : nullptr;
    std::unique_ptr<SizedFace> sized =
        face != nullptr ? SizedFace::create(std::move(face), pixelsPerEm_) : nullptr;
    if (sized == nullptr) {
        return nullptr;
    }
    fallbacks_.push_back(std::move(sized));
    return fallbacks_.back().get();
}

Glyph FreeTypeFont::render(char32_t codePoint) const {
    // Characters no face holds get glyph 0, the face's default glyph.
    const SizedFace* source = primary_.get();
    FT_UInt index = codePoint == 0 ? 0 : FT_Get_Char_Index(source->handle(), codePoint);
    if (index == 0 && codePoint != 0) {
        if (const SizedFace* fallback = fallbackFor(codePoint)) {
            source = fallback;
            index = FT_Get_Char_Index(source->handle(), codePoint);
        }
    }
    Glyph glyph;
    source->render(index, glyph);
    return glyph;
}

const std::array<Color, 256>& FreeTypeFont::colorRamp(Color foreground, Color background) const {
    if (!ramp_.valid || ramp_.foreground != foreground || ramp_.background != background) {
        for (unsigned alpha = 0; alpha < ramp_.colors.size(); ++alpha) {
            ramp_.colors[alpha] = blend(background, foreground, alpha);
        }
        ramp_.foreground = foreground;
        ramp_.background = background;
        ramp_.valid = true;
    }
    return ramp_.colors;
}

std::int64_t FreeTypeFont::advanceSum(std::string_view text) const {
    std::int64_t sum = 0;
    while (!text.empty()) {
        const Utf8Character character = firstCharacter(text);
        sum += glyph(character.codePoint).advance;
        text.remove_prefix(character.length);
    }
    return sum;
}

int FreeTypeFont::textWidth(std::string_view text) const {
    return static_cast<int>(std::min<std::int64_t>(advanceSum(text), INT_MAX));
}

void FreeTypeFont::drawText(Surface& surface, int left, int top, std::string_view text, Color foreground,
                            Color background) const {
    // The cell box is the clip for the glyphs too: text touches exactly its cells, so a string drawn
    // again in the same place covers every pixel the previous one set.
    foreground &= 0xFFFFFF;
    background &= 0xFFFFFF;
    const std::int64_t boxLeft = left;
    const std::int64_t boxTop = top;
    const Span columns = clipped(boxLeft, boxLeft + advanceSum(text), surface.width());
    const Span rows = clipped(boxTop, boxTop + metrics_.height, surface.height());
    if (columns.empty() || rows.empty()) {
        return;
    }
    const std::int64_t surfaceWidth = surface.width();
    Color* pixels = surface.pixels().data();
    for (std::int64_t y = rows.begin; y < rows.end; ++y) {
        fillPixels(pixels + y * surfaceWidth + columns.begin, pixels + y * surfaceWidth + columns.end,
                   background);
    }

    const std::array<Color, 256>& ramp = colorRamp(foreground, background);
    const std::int64_t baseline = boxTop + metrics_.ascent;
    std::int64_t pen = boxLeft;
    for (std::string_view rest = text; !rest.empty();) {
        if (pen >= columns.end) {
            break;
        }
        const Utf8Character character = firstCharacter(rest);
        rest.remove_prefix(character.length);
        const Glyph& g = glyph(character.codePoint);
        const std::int64_t glyphLeft = pen + g.left;
        const std::int64_t glyphTop = baseline - g.top;
        pen += g.advance;
        const Span glyphColumns = {std::max(glyphLeft, columns.begin),
                                   std::min(glyphLeft + g.width, columns.end)};
        const Span glyphRows = {std::max(glyphTop, rows.begin), std::min(glyphTop + g.rows, rows.end)};
        if (glyphColumns.empty() || glyphRows.empty()) {
            continue;
        }
        const std::int64_t runLength = glyphColumns.end - glyphColumns.begin;
        for (std::int64_t y = glyphRows.begin; y < glyphRows.end; ++y) {
            const std::uint8_t* coverage =
                g.coverage.data() + (y - glyphTop) * g.width + (glyphColumns.begin - glyphLeft);
            Color* target = pixels + y * surfaceWidth + glyphColumns.begin;
            // Inside the cell a pixel is background unless a neighbouring glyph overlaps it, so the
            // ramp answers almost every pixel without a branch on the coverage (ramp[0] is the
            // background itself).
            const auto put = [&](std::int64_t i) {
                const Color below = target[i];
                if (below == background) {
                    target[i] = ramp[coverage[i]];
                } else if (coverage[i] != 0) {
                    target[i] = blend(below, foreground, coverage[i]);
                }
            };
            // Most of a glyph's box is empty: eight clear pixels are passed over at once.
            std::int64_t i = 0;
            for (; i + 8 <= runLength; i += 8) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, coverage + i, sizeof eight);
                if (eight != 0) {
                    for (std::int64_t j = i; j < i + 8; ++j) {
                        put(j);
                    }
                }
            }
            for (; i < runLength; ++i) {
                put(i);
            }
        }
    }
    // The spans lie on the surface, whose sides fit an int.
    surface.texts().drawn(text,
                          {static_cast<int>(columns.begin), static_cast<int>(rows.begin),
                           static_cast<int>(columns.end), static_cast<int>(rows.end)},
                          foreground, metrics_.height);
}

// A face as a vector figure names it: its family, its weight class (regular or bold by its style where
// it has no OS/2 table), its slant, the size and the file it came from.
std::shared_ptr<const TextFace> FreeTypeFont::describe(const SizedFace& sized) const {
    const FT_Face handle = sized.handle();
    TextFace description;
    description.family = handle->family_name != nullptr ? handle->family_name : "";
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(handle, FT_SFNT_OS2));
    description.weight = os2 != nullptr && os2->usWeightClass >= 100 && os2->usWeightClass <= 900
                             ? os2->usWeightClass
                             : ((handle->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 700 : 400);
    description.italic = (handle->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    description.emPixels = pixelsPerEm_;
    description.file = sized.source().file();
    description.index = sized.source().index();
    return std::make_shared<const TextFace>(std::move(description));
}

// Made on first use, since only a vector figure asks.
const std::shared_ptr<const TextFace>& FreeTypeFont::face() const {
    if (description_ == nullptr) {
        description_ = describe(*primary_);
    }
    return description_;
}

std::vector<TextFaceSpan> FreeTypeFont::faceSpans(std::string_view text) const {
    std::vector<TextFaceSpan> spans;
    const SizedFace* current = nullptr;
    bool fromFallback = false;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = firstCharacter(text.substr(at));
        // The face render() takes the glyph from: a fallback only for a character the primary lacks.
        const SizedFace* source = primary_.get();
        if (character.valid && character.codePoint != 0 &&
            FT_Get_Char_Index(primary_->handle(), character.codePoint) == 0) {
            if (const SizedFace* fallback = fallbackFor(character.codePoint)) {
                source = fallback;
            }
        }
        if (source != current) {
            if (source == primary_.get()) {
                spans.push_back({at, face()});
            } else {
                std::shared_ptr<const TextFace>& known = fallbackDescriptions_[source];
                if (known == nullptr) {
                    known = describe(*source);
                }
                spans.push_back({at, known});
                fromFallback = true;
            }
            current = source;
        }
        at += character.length;
    }
    if (!fromFallback) {
        spans.clear();
    }
    return spans;
}

}  // namespace modlab::gdi::text
