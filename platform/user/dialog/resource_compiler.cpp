// Build-time tool: turns a program's resource script into C++ that registers its dialog templates when
// the program starts, or, given a namespace, when <namespace>::registerDialogTemplates() is called: a
// module that holds several programs registers only the templates of the one it runs.
// Usage: modlab_rc <script.rc> <output.cpp> [<namespace>]. A script it cannot read fails the build with
// "file:line: error: reason"; the output is replaced only when the whole script was read.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "user/dialog/resource_script.h"

namespace {

using modlab::dialog::ControlTemplate;
using modlab::dialog::DialogTemplate;
using modlab::dialog::DialogUnitRect;

// A C++ string literal holding exactly these bytes: printable ASCII as is, everything else as a
// three-digit octal escape (which, unlike \x, never swallows a following character).
std::string literal(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string rect(const DialogUnitRect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + "}";
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08Xu", static_cast<unsigned>(value));
    return text;
}

// The registration calls of the templates, each starting with `lead`.
std::string registrations(const std::vector<DialogTemplate>& dialogs, const std::string& lead) {
    std::ostringstream out;
    for (const DialogTemplate& d : dialogs) {
        out << lead << "modlab::dialog::registerDialogTemplate({\n"
            << "    " << d.id << ", " << d.languagePrimary << ", " << d.languageSub << ", " << hex(d.style)
            << ", " << literal(d.caption) << ", " << d.fontPointSize << ", " << literal(d.fontFace) << ", "
            << rect(d.rect) << ",\n    {\n";
        for (const ControlTemplate& c : d.controls) {
            out << "        {" << literal(c.text) << ", " << c.id << ", " << literal(c.className) << ", "
                << hex(c.style) << ", " << rect(c.rect) << "},\n";
        }
        out << "    }});\n";
    }
    return out.str();
}

std::string generate(const std::string& scriptName, const std::vector<DialogTemplate>& dialogs,
                     const std::string& onDemandNamespace) {
    std::ostringstream out;
    out << "// Generated from " << scriptName << " by modlab_rc at build time. Do not edit.\n"
        << "#include \"user/dialog/dialog_template.h\"\n\n";
    if (onDemandNamespace.empty()) {
        out << "namespace {\n\n";
        for (const DialogTemplate& d : dialogs) {
            out << registrations({d}, "const bool registered" + std::to_string(d.id) + " = ") << "\n";
        }
        out << "}  // namespace\n";
    } else {
        out << "namespace " << onDemandNamespace << " {\n\nvoid registerDialogTemplates() {\n"
            << registrations(dialogs, "    ") << "}\n\n}  // namespace " << onDemandNamespace << "\n";
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: modlab_rc <script.rc> <output.cpp> [<namespace>]\n";
        return 2;
    }
    const std::string scriptPath = argv[1];
    const std::filesystem::path outputPath = argv[2];
    const std::string onDemandNamespace = argc == 4 ? argv[3] : "";

    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::cerr << scriptPath << ": error: cannot open the resource script\n";
        return 1;
    }
    std::ostringstream contents;
    contents << in.rdbuf();

    const auto result = modlab::dialog::parseResourceScript(contents.str());
    if (!result.ok()) {
        std::cerr << scriptPath << ":" << result.errorLine << ": error: " << result.errorMessage << "\n";
        return 1;
    }
    if (result.dialogs.empty()) {
        std::cerr << scriptPath << ":1: error: the script holds no dialog template\n";
        return 1;
    }

    const std::filesystem::path temporary = outputPath.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << generate(std::filesystem::path(scriptPath).filename().string(), result.dialogs,
                        onDemandNamespace);
        if (!out.flush()) {
            std::cerr << temporary.string() << ": error: cannot write the generated source\n";
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, outputPath, error);
    if (error) {
        std::cerr << outputPath.string() << ": error: " << error.message() << "\n";
        std::filesystem::remove(temporary, error);
        return 1;
    }
    return 0;
}
