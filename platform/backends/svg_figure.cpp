// Writes the display list as SVG. Pixel (x, y) covers [x, x + 1) x [y, y + 1), so a one-pixel pen and an
// odd wide pen run along pixel centres, an even wide pen along pixel corners (where its dot is centred);
// runs of segments with one pen become one path; items shown through the same part of the
// picture (a dialog's controls) share one clip path.
#include "backends/svg_figure.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

#include "gdi/text/utf8.h"

namespace modlab {

namespace {

using gdi::DrawnItem;
using gdi::TextBox;

// Characters XML 1.0 cannot hold become U+FFFD; the five with a meaning in markup are escaped.
void appendXmlText(std::string& out, std::string_view utf8) {
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        switch (byte) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                if ((c < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || c == 0x7F) {
                    gdi::text::appendUtf8(out, 0xFFFD);
                } else {
                    out += byte;
                }
        }
    }
}

// Coordinates are whole or half pixels; written with no locale, no exponent and no trailing zeros.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string written = text;
    if (written.size() > 2 && written.compare(written.size() - 2, 2, ".0") == 0) {
        written.resize(written.size() - 2);
    }
    return written == "-0" ? "0" : written;
}

std::string colorOf(std::uint32_t color) {
    char text[8];
    // COLORREF is 0x00BBGGRR; CSS writes red first.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

bool thinPen(const DrawnItem& item) {
    return item.penWidth <= 1;
}

// Where a pen's centre line runs, relative to the pixel coordinates.
double penOffset(const DrawnItem& item) {
    return thinPen(item) || item.penWidth % 2 == 1 ? 0.5 : 0.0;
}

// The pens of a figure, each a class of the style sheet, named in the order of first use.
class PenClasses {
  public:
    std::string of(const DrawnItem& item) {
        std::string rule =
            "stroke:" + colorOf(item.color) + ";stroke-width:" + number(thinPen(item) ? 1 : item.penWidth);
        if (!thinPen(item)) {
            rule += ";stroke-linecap:round;stroke-linejoin:round";
        }
        auto [found, added] = names_.emplace(rule, "p" + std::to_string(names_.size()));
        if (added) {
            sheet_ += "." + found->second + "{" + rule + "}\n";
        }
        return found->second;
    }
    // Paths are strokes only; an ellipse says its fill itself.
    std::string sheet() const { return "<style>\npath{fill:none}\n" + sheet_ + "</style>\n"; }

  private:
    std::map<std::string, std::string> names_;
    std::string sheet_;
};

// A one-pixel line of no length draws nothing; a wide one is its pen's dot.
bool drawsNothing(const DrawnItem& line) {
    return thinPen(line) && line.x0 == line.x1 && line.y0 == line.y1;
}

// A group of lines with one pen is one path, a line that starts where the one before ends continuing
// its subpath, so that a trace of thousands of segments is one element.
void appendLines(std::string& out, PenClasses& pens, const std::vector<DrawnItem>& items,
                 const std::vector<std::size_t>& group) {
    const DrawnItem& first = items[group.front()];
    const double offset = penOffset(first);
    std::string path;
    const DrawnItem* previous = nullptr;
    for (const std::size_t index : group) {
        const DrawnItem& line = items[index];
        if (drawsNothing(line)) {
            continue;
        }
        if (previous == nullptr || previous->x1 != line.x0 || previous->y1 != line.y0) {
            path += "M" + number(line.x0 + offset) + " " + number(line.y0 + offset);
        }
        path += "L" + number(line.x1 + offset) + " " + number(line.y1 + offset);
        previous = &line;
    }
    if (!path.empty()) {
        out += "<path class=\"" + pens.of(first) + "\" d=\"" + path + "\"/>\n";
    }
}

// The curve runs through the centres of the box's outermost pixels, as the raster ellipse does.
void appendEllipse(std::string& out, PenClasses& pens, const DrawnItem& item) {
    const double rx = std::max((item.x1 - item.x0 - 1) / 2.0, 0.0);
    const double ry = std::max((item.y1 - item.y0 - 1) / 2.0, 0.0);
    out += "<ellipse class=\"" + pens.of(item) + "\" cx=\"" + number((item.x0 + item.x1) / 2.0) + "\" cy=\"" +
           number((item.y0 + item.y1) / 2.0) + "\" rx=\"" + number(rx) + "\" ry=\"" + number(ry) +
           "\" fill=\"" + (item.brush ? colorOf(*item.brush) : std::string("none")) + "\"/>\n";
}

void appendText(std::string& out, const DrawnItem& item) {
    out += "<text x=\"" + number(item.x0) + "\" y=\"" + number(item.y0) + "\" font-family=\"";
    if (item.face != nullptr && !item.face->family.empty()) {
        out += "&apos;";
        appendXmlText(out, item.face->family);
        out += "&apos;, ";
    }
    out += "sans-serif\"";
    if (item.face != nullptr) {
        out += " font-size=\"" + number(item.face->emPixels) + "\"";
        if (item.face->weight != 400) {
            out += " font-weight=\"" + std::to_string(item.face->weight) + "\"";
        }
        if (item.face->italic) {
            out += " font-style=\"italic\"";
        }
    }
    // The screen's advances are whole pixels; textLength keeps the run as wide as the pixels show it
    // where a viewer lays it out at the face's own advances.
    out += " textLength=\"" + number(item.x1 - item.x0) + "\" fill=\"" + colorOf(item.color) + "\">";
    appendXmlText(out, utf8FromDrawnText(item.text));
    out += "</text>\n";
}

}  // namespace

std::string utf8FromDrawnText(std::string_view text) {
    return gdi::text::validUtf8(text);
}

std::string svgFigure(const gdi::DisplayList& drawing, int scale) {
    const int width = drawing.width(), height = drawing.height();
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        std::to_string(static_cast<long long>(width) * scale) + "\" height=\"" +
        std::to_string(static_cast<long long>(height) * scale) + "\" viewBox=\"0 0 " + std::to_string(width) +
        " " + std::to_string(height) + "\" xml:space=\"preserve\">\n";
    std::string out;
    PenClasses pens;
    const TextBox whole{0, 0, width, height};
    std::map<std::array<int, 4>, int> clipIds;
    TextBox openClip = whole;
    const std::vector<DrawnItem> items = drawing.items();
    for (const std::vector<std::size_t>& group : gdi::drawingGroups(items)) {
        const DrawnItem& item = items[group.front()];
        if (item.clip != openClip) {
            if (openClip != whole) {
                out += "</g>\n";
            }
            openClip = item.clip;
            if (openClip != whole) {
                const TextBox& c = openClip;
                auto [found, added] = clipIds.emplace(std::array<int, 4>{c.left, c.top, c.right, c.bottom},
                                                      static_cast<int>(clipIds.size()) + 1);
                const std::string id = "clip" + std::to_string(found->second);
                if (added) {
                    out += "<clipPath id=\"" + id + "\"><rect x=\"" + number(c.left) + "\" y=\"" +
                           number(c.top) + "\" width=\"" + number(c.right - c.left) + "\" height=\"" +
                           number(c.bottom - c.top) + "\"/></clipPath>\n";
                }
                out += "<g clip-path=\"url(#" + id + ")\">\n";
            }
        }
        switch (item.kind) {
            case DrawnItem::Kind::Fill:
                out += "<rect x=\"" + number(item.x0) + "\" y=\"" + number(item.y0) + "\" width=\"" +
                       number(item.x1 - item.x0) + "\" height=\"" + number(item.y1 - item.y0) + "\" fill=\"" +
                       colorOf(item.color) + "\"/>\n";
                break;
            case DrawnItem::Kind::Line:
                appendLines(out, pens, items, group);
                break;
            case DrawnItem::Kind::Ellipse:
                appendEllipse(out, pens, item);
                break;
            case DrawnItem::Kind::Text:
                appendText(out, item);
                break;
        }
    }
    if (openClip != whole) {
        out += "</g>\n";
    }
    out += "</svg>\n";
    return head + pens.sheet() + out;
}

}  // namespace modlab
