// Writes a dialog's controls as JSON for the page, which offers them as its own controls.
#include "dialog_controls_json.h"

#include "backends/visible_texts_json.h"

namespace modlab::web {

namespace {

void appendNumber(std::string& out, const char* name, int value) {
    out += ", \"";
    out += name;
    out += "\": " + std::to_string(value);
}

void appendLine(std::string& out, const DialogControl::Line& line) {
    out += "{\"wrapped\": ";
    out += line.wrapped ? "true" : "false";
    out += ", \"runs\": [";
    const char* separator = "";
    for (const DialogControl::Run& run : line.runs) {
        out += separator;
        out += "{\"text\": ";
        appendJsonString(out, run.text);
        appendNumber(out, "left", run.left);
        appendNumber(out, "right", run.right);
        out += '}';
        separator = ", ";
    }
    out += "]}";
}

}  // namespace

std::string dialogControlsJson(const std::vector<DialogControl>& controls) {
    std::string out = "{\"controls\": [";
    const char* separator = "";
    for (const DialogControl& control : controls) {
        const bool text = control.kind == DialogControl::Kind::ScrolledText;
        out += separator;
        out += text ? "{\"kind\": \"text\"" : "{\"kind\": \"button\"";
        appendNumber(out, "x", control.x);
        appendNumber(out, "y", control.y);
        appendNumber(out, "width", control.width);
        appendNumber(out, "height", control.height);
        if (text) {
            appendNumber(out, "lineHeight", control.lineHeight);
            appendNumber(out, "firstLine", control.firstVisibleLine);
            appendNumber(out, "pageLines", control.pageLines);
            out += ", \"lines\": [";
            const char* lineSeparator = "";
            for (const DialogControl::Line& line : control.lines) {
                out += lineSeparator;
                appendLine(out, line);
                lineSeparator = ", ";
            }
            out += ']';
        } else {
            out += ", \"label\": ";
            appendJsonString(out, control.label);
        }
        out += '}';
        separator = ",\n";
    }
    out += "]}\n";
    return out;
}

}  // namespace modlab::web
