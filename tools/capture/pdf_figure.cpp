// Replays the display list on a cairo PDF surface, with the same geometry as the SVG figure: pens along
// pixel centres (an even wide pen along corners), round caps and joins for wide pens, ellipses through
// the centres of their boxes' outermost pixels, and text at its pen position in a FreeType face opened
// from the file the picture's font was read from.
#include "pdf_figure.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "backends/svg_figure.h"

namespace modlab::capture {

namespace {

using gdi::DrawnItem;
using gdi::TextBox;

// The FreeType library the figure's faces are opened with. Cairo keeps font faces in caches of its own
// until the process ends, so the library stays for the process too.
FT_Library freeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

const cairo_user_data_key_t faceKey{};

// The faces of one document, opened once per file and index; cairo closes each FreeType face when it
// lets go of the font face made from it.
class Faces {
  public:
    Faces() = default;
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    ~Faces() {
        for (auto& [key, face] : faces_) {
            cairo_font_face_destroy(face);
        }
    }

    // Null when the face cannot be opened: the text is then drawn in cairo's sans-serif.
    cairo_font_face_t* of(const gdi::TextFace& description) {
        const auto key = std::make_pair(description.file, description.index);
        if (const auto found = faces_.find(key); found != faces_.end()) {
            return found->second;
        }
        cairo_font_face_t* face = nullptr;
        FT_Face handle = nullptr;
        if (!description.file.empty() && freeTypeLibrary() != nullptr &&
            FT_New_Face(freeTypeLibrary(), description.file.c_str(), description.index, &handle) == 0) {
            face = cairo_ft_font_face_create_for_ft_face(handle, 0);
            if (cairo_font_face_set_user_data(face, &faceKey, handle, [](void* ft) {
                    FT_Done_Face(static_cast<FT_Face>(ft));
                }) != CAIRO_STATUS_SUCCESS) {
                cairo_font_face_destroy(face);
                FT_Done_Face(handle);
                face = nullptr;
            }
        }
        faces_.emplace(key, face);
        return face;
    }

  private:
    std::map<std::pair<std::string, int>, cairo_font_face_t*> faces_;
};

void setColor(cairo_t* cairo, std::uint32_t color) {
    cairo_set_source_rgb(cairo, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
}

bool thinPen(const DrawnItem& item) {
    return item.penWidth <= 1;
}

double penOffset(const DrawnItem& item) {
    return thinPen(item) || item.penWidth % 2 == 1 ? 0.5 : 0.0;
}

void setPen(cairo_t* cairo, const DrawnItem& item) {
    setColor(cairo, item.color);
    cairo_set_line_width(cairo, thinPen(item) ? 1.0 : item.penWidth);
    cairo_set_line_cap(cairo, thinPen(item) ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, thinPen(item) ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
}

// A group of lines with one pen is stroked as one path, as in the SVG figure.
void drawLines(cairo_t* cairo, const std::vector<DrawnItem>& items, const std::vector<std::size_t>& group) {
    const DrawnItem& first = items[group.front()];
    const double offset = penOffset(first);
    const DrawnItem* previous = nullptr;
    for (const std::size_t index : group) {
        const DrawnItem& line = items[index];
        // A one-pixel line of no length draws nothing; a wide one is its pen's dot.
        if (thinPen(line) && line.x0 == line.x1 && line.y0 == line.y1) {
            continue;
        }
        if (previous == nullptr || previous->x1 != line.x0 || previous->y1 != line.y0) {
            cairo_move_to(cairo, line.x0 + offset, line.y0 + offset);
        }
        cairo_line_to(cairo, line.x1 + offset, line.y1 + offset);
        previous = &line;
    }
    if (previous != nullptr) {
        setPen(cairo, first);
        cairo_stroke(cairo);
    }
}

void drawEllipse(cairo_t* cairo, const DrawnItem& item) {
    const double rx = std::max((item.x1 - item.x0 - 1) / 2.0, 0.5);
    const double ry = std::max((item.y1 - item.y0 - 1) / 2.0, 0.5);
    cairo_save(cairo);
    cairo_translate(cairo, (item.x0 + item.x1) / 2.0, (item.y0 + item.y1) / 2.0);
    cairo_scale(cairo, rx, ry);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cairo);
    if (item.brush) {
        setColor(cairo, *item.brush);
        cairo_fill_preserve(cairo);
    }
    setPen(cairo, item);
    cairo_stroke(cairo);
}

void useFace(cairo_t* cairo, const gdi::TextFace& face, Faces& faces) {
    if (cairo_font_face_t* opened = faces.of(face)) {
        cairo_set_font_face(cairo, opened);
    } else {
        cairo_select_font_face(cairo, face.family.empty() ? "sans-serif" : face.family.c_str(),
                               face.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               face.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cairo, face.emPixels);
}

// One part of a run in one face, its glyphs laid out from the run's pen position.
struct TextPart {
    std::shared_ptr<const gdi::TextFace> face;
    std::string text;
    cairo_glyph_t* glyphs = nullptr;
    cairo_text_cluster_t* clusters = nullptr;
    int glyphCount = 0, clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    double advance = 0;
};

void drawText(cairo_t* cairo, const DrawnItem& item, Faces& faces) {
    if (item.face == nullptr) {
        return;
    }
    // The run's parts by the faces that draw them: a character its face lacks comes from a fallback face
    // (a Chinese text in a Latin face), as on the screen.
    const std::string text = utf8FromDrawnText(item.text);
    std::vector<gdi::TextFaceSpan> spans = item.faceSpans;
    if (spans.empty() || text.size() != item.text.size()) {
        spans = {{0, item.face}};
    }
    std::vector<TextPart> parts;
    double advance = 0;
    int glyphCount = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const std::size_t end = k + 1 < spans.size() ? spans[k + 1].start : text.size();
        TextPart part;
        part.face = spans[k].face != nullptr ? spans[k].face : item.face;
        part.text = text.substr(spans[k].start, end - spans[k].start);
        useFace(cairo, *part.face, faces);
        if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cairo), item.x0 + advance, item.y0,
                                             part.text.c_str(), static_cast<int>(part.text.size()),
                                             &part.glyphs, &part.glyphCount, &part.clusters,
                                             &part.clusterCount, &part.flags) != CAIRO_STATUS_SUCCESS) {
            part.glyphs = nullptr;
            part.clusters = nullptr;
            part.glyphCount = part.clusterCount = 0;
        }
        cairo_text_extents_t extents{};
        cairo_text_extents(cairo, part.text.c_str(), &extents);
        part.advance = extents.x_advance;
        advance += part.advance;
        glyphCount += part.glyphCount;
        parts.push_back(part);
    }
    setColor(cairo, item.color);
    // The screen's advances are whole pixels: the glyphs are spaced so that the run ends where its
    // pixels end, as the SVG's textLength does, and keep their clusters, so that the text stays text.
    const double spacing = glyphCount > 0 ? (item.x1 - item.x0 - advance) / glyphCount : 0.0;
    int before = 0;
    for (TextPart& part : parts) {
        for (int k = 0; k < part.glyphCount; ++k) {
            part.glyphs[k].x += (before + k) * spacing;
        }
        before += part.glyphCount;
        if (part.glyphCount > 0) {
            useFace(cairo, *part.face, faces);
            cairo_show_text_glyphs(cairo, part.text.c_str(), static_cast<int>(part.text.size()), part.glyphs,
                                   part.glyphCount, part.clusters, part.clusterCount, part.flags);
        }
        cairo_glyph_free(part.glyphs);
        cairo_text_cluster_free(part.clusters);
    }
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceCloser {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextCloser {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

}  // namespace

std::string pdfFigure(const gdi::DisplayList& drawing, int scale) {
    std::string document;
    Faces faces;  // outlives the surface, which uses them until it is finished
    const std::unique_ptr<cairo_surface_t, SurfaceCloser> surface(cairo_pdf_surface_create_for_stream(
        appendBytes, &document, static_cast<double>(drawing.width()) * scale,
        static_cast<double>(drawing.height()) * scale));
    // The date the document says it was made: fixed, so that the same figure gives the same bytes.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "modulation-lab-capture");
    {
        const std::unique_ptr<cairo_t, ContextCloser> context(cairo_create(surface.get()));
        cairo_t* cairo = context.get();
        cairo_scale(cairo, scale, scale);
        const TextBox whole{0, 0, drawing.width(), drawing.height()};
        TextBox openClip = whole;
        const std::vector<DrawnItem> items = drawing.items();
        for (const std::vector<std::size_t>& group : gdi::drawingGroups(items)) {
            const DrawnItem& item = items[group.front()];
            if (item.clip != openClip) {
                if (openClip != whole) {
                    cairo_restore(cairo);
                }
                openClip = item.clip;
                if (openClip != whole) {
                    cairo_save(cairo);
                    cairo_rectangle(cairo, openClip.left, openClip.top, openClip.right - openClip.left,
                                    openClip.bottom - openClip.top);
                    cairo_clip(cairo);
                }
            }
            switch (item.kind) {
                case DrawnItem::Kind::Fill:
                    setColor(cairo, item.color);
                    cairo_rectangle(cairo, item.x0, item.y0, item.x1 - item.x0, item.y1 - item.y0);
                    cairo_fill(cairo);
                    break;
                case DrawnItem::Kind::Line:
                    drawLines(cairo, items, group);
                    break;
                case DrawnItem::Kind::Ellipse:
                    drawEllipse(cairo, item);
                    break;
                case DrawnItem::Kind::Text:
                    drawText(cairo, item, faces);
                    break;
            }
        }
        if (openClip != whole) {
            cairo_restore(cairo);
        }
        if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
            return "";
        }
    }
    cairo_surface_finish(surface.get());
    return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS ? document : "";
}

}  // namespace modlab::capture
