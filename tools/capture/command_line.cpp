// Parsing and checking of the capture command line. Every mistake becomes one line that says what is
// wrong; the limits (sides of 1 to 16384 pixels, whole scales, 1 to 50 frames a second, 1 to 1000
// changes) are checked here so that an engine is only ever started with a request it can carry out.
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <optional>

#include "animation_timing.h"
#include "backends/printable_text.h"
#include "languages.h"
#include "script_keys.h"

namespace modlab::capture {

using scripted::parseCount;
using scripted::parseScript;
using scripted::parseTime;

namespace {

// Turns an argument list into a checked capture request and turns such a request back into
// arguments for an engine. parseCommandLine first only collects raw strings, then hands them to
// checkOptions, so options may come in any order and rules between them are judged once all are
// known. The first mistake found ends the work and comes back as an error text. engineArguments
// writes the values out in the same option syntax, and numberedOutput puts a picture's number into
// the file name that --changes requires.
constexpr int largestSide = 16384;
constexpr int mostChanges = 1000;

// Ignores case, so "A.PNG" ends with ".png". The size test must come first: without it, a text
// shorter than the suffix would put the start of the comparison before the text's beginning.
bool endsWithLetters(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          // tolower is undefined for negative values other than EOF, and a plain
                          // char can be negative for bytes above 127, as in UTF-8 file names;
                          // hence the casts.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// Starts from a fresh result, so nothing stored in a half-filled request reaches the caller along
// with an error.
ParsedCommandLine failure(std::string error) {
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::Action::Error;
    parsed.error = std::move(error);
    return parsed;
}

std::string listOfPrograms() {
    std::string list;
    for (const std::string& name : programNames()) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

// The options as given, before their values are checked.
struct RawOptions {
    std::optional<std::string> program, output, size, scale, script, duration, fps, changes, texts, data,
        language;
    std::optional<std::string> frontEnd, outputName, textsName, dataName;  // given to engines only
};

// Checks the values and fills the request; an empty string when all is well.
std::string checkOptions(const RawOptions& raw, bool programExpected, CaptureRequest& request) {
    if (programExpected) {
        if (!raw.program) {
            return "no program given (programs: " + listOfPrograms() + ")";
        }
        const auto& names = programNames();
        if (std::find(names.begin(), names.end(), *raw.program) == names.end()) {
            return "unknown program '" + *raw.program + "' (programs: " + listOfPrograms() + ")";
        }
        request.program = *raw.program;
    }
    if (raw.language) {
        if (!isKnownLanguage(*raw.language)) {
            return "unknown language '" + *raw.language + "' (languages: " + listOfLanguages() + ")";
        }
        request.language = *raw.language;
    }
    if (raw.texts) {
        if (!endsWithLetters(*raw.texts, ".json") || raw.texts->size() == std::string(".json").size()) {
            return "--texts '" + *raw.texts + "' must name a file ending in .json";
        }
        request.textsOutput = *raw.texts;
    }
    if (raw.data) {
        const bool csv = endsWithLetters(*raw.data, ".csv");
        if ((!csv && !endsWithLetters(*raw.data, ".json")) ||
            raw.data->size() == std::string(csv ? ".csv" : ".json").size()) {
            return "--data '" + *raw.data + "' must name a file ending in .csv or .json";
        }
        request.dataOutput = *raw.data;
        request.dataFormat = csv ? DataFormat::Csv : DataFormat::Json;
    }
    if (!raw.output && !raw.texts && !raw.data) {
        return "no output file: give -o FILE.png for a picture, -o FILE.gif for an animation, --texts "
               "FILE.json for the texts on the screen or --data FILE.csv for the values of the state";
    }
    request.output = raw.output.value_or("");
    if (raw.output && raw.output->empty()) {
        return "no output file: -o needs a file name";
    }
    if (!raw.output || endsWithLetters(request.output, ".png")) {
        request.format = ImageFormat::Png;
    } else if (endsWithLetters(request.output, ".gif")) {
        request.format = ImageFormat::Gif;
    } else {
        return "the output '" + request.output + "' must end in .png (a picture) or .gif (an animation)";
    }
    if (raw.size) {
        const std::size_t cross = raw.size->find_first_of("xX");
        const std::optional<int> width =
            cross == std::string::npos ? std::nullopt : parseCount(raw.size->substr(0, cross), largestSide);
        const std::optional<int> height =
            cross == std::string::npos ? std::nullopt : parseCount(raw.size->substr(cross + 1), largestSide);
        if (!width || !height) {
            return "--size '" + *raw.size + "' must be WIDTHxHEIGHT with each side 1 to 16384 pixels";
        }
        request.width = *width;
        request.height = *height;
    }
    if (raw.scale) {
        const std::optional<int> scale = parseCount(*raw.scale, largestSide);
        if (!scale) {
            return "--scale '" + *raw.scale + "' must be a whole number of 1 or more";
        }
        request.scale = *scale;
    }
    if (static_cast<long long>(request.width) * request.scale > largestSide ||
        static_cast<long long>(request.height) * request.scale > largestSide) {
        return "--scale " + std::to_string(request.scale) + " makes the picture " +
               std::to_string(static_cast<long long>(request.width) * request.scale) + " x " +
               std::to_string(static_cast<long long>(request.height) * request.scale) +
               " pixels; each side can be at most 16384";
    }
    if (raw.changes) {
        const std::optional<int> changes = parseCount(*raw.changes, mostChanges);
        if (!changes) {
            return "--changes '" + *raw.changes + "' must be a whole number from 1 to " +
                   std::to_string(mostChanges);
        }
        if (request.format != ImageFormat::Png || request.output.find("%d") == std::string::npos) {
            return "--changes writes numbered pictures: give an output such as -o step-%d.png";
        }
        if (const std::size_t slash = request.output.rfind('/');
            slash != std::string::npos && request.output.find("%d") < slash) {
            return "--changes numbers the pictures in one folder: the %d of '" + request.output +
                   "' must be in the file's name, not in its folder";
        }
        if (raw.fps) {
            return "--fps is for animations: give -o FILE.gif";
        }
        request.changes = *changes;
    } else if (request.format == ImageFormat::Png && (raw.duration || raw.fps)) {
        return "--duration and --fps are for animations: give -o FILE.gif";
    }
    if (raw.duration &&
        (!parseTime(*raw.duration, request.durationMilliseconds) || request.durationMilliseconds == 0)) {
        return "--duration '" + *raw.duration +
               "' must be a time such as 45s or 500ms, above 0 and at most 1 hour";
    }
    if (raw.fps) {
        const std::optional<int> fps = parseCount(*raw.fps, fastestFrameRate);
        if (!fps) {
            return "--fps '" + *raw.fps + "' must be a whole number from 1 to " +
                   std::to_string(fastestFrameRate);
        }
        request.fps = *fps;
    }
    if (raw.script) {
        request.scriptText = *raw.script;
        std::string error;
        if (!parseScript(request.scriptText, request.script, error)) {
            return error;
        }
    }
    return "";
}

// An engine's link to its front end; an empty string when all is well.
std::string checkFrontEndLink(const RawOptions& raw, const CaptureRequest& request, FrontEndLink& link) {
    if (raw.frontEnd) {
        const std::optional<int> process = parseCount(*raw.frontEnd, std::numeric_limits<int>::max());
        if (!process) {
            return "--front-end '" + *raw.frontEnd + "' must be a process id";
        }
        link.process = *process;
    }
    link.outputName = raw.outputName.value_or(request.output);
    link.textsName = raw.textsName.value_or(request.textsOutput);
    link.dataName = raw.dataName.value_or(request.dataOutput);
    return "";
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing.
const std::vector<std::string>& programNames() {
    // The build passes the table of the programs (programs.tsv) as one comma-separated list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        const std::string all = MODLAB_PROGRAM_LIST;
        // For "a,b" the first round takes "a" and moves start to 2; the second finds no comma, so
        // min gives the size, 3, and takes "b". Start is then 4, past the size, and the loop ends.
        for (std::size_t start = 0; start <= all.size();) {
            const std::size_t comma = std::min(all.find(',', start), all.size());
            list.push_back(all.substr(start, comma - start));
            start = comma + 1;
        }
        return list;
    }();
    return names;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, bool programExpected) {
    RawOptions raw;
    struct ValueOption {
        const char* name;
        std::optional<std::string> RawOptions::*field;
        bool engineOnly = false;
    };
    const ValueOption valueOptions[] = {
        {"--output", &RawOptions::output},
        {"--size", &RawOptions::size},
        {"--scale", &RawOptions::scale},
        {"--script", &RawOptions::script},
        {"--duration", &RawOptions::duration},
        {"--fps", &RawOptions::fps},
        {"--changes", &RawOptions::changes},
        {"--texts", &RawOptions::texts},
        {"--data", &RawOptions::data},
        {"--lang", &RawOptions::language},
        {"--front-end", &RawOptions::frontEnd, true},
        {"--output-name", &RawOptions::outputName, true},
        {"--texts-name", &RawOptions::textsName, true},
        {"--data-name", &RawOptions::dataName, true},
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            if (!programExpected || raw.program) {
                return failure("unexpected argument '" + argument + "'");
            }
            raw.program = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            ParsedCommandLine parsed;
            parsed.action = ParsedCommandLine::Action::Help;
            return parsed;
        }
        if (argument == "--version") {
            ParsedCommandLine parsed;
            parsed.action = ParsedCommandLine::Action::Version;
            return parsed;
        }
        const std::size_t equals = argument.find('=');
        std::string name = argument.substr(0, equals);
        if (name == "-o") {
            name = "--output";
        }
        const auto* option = std::find_if(
            std::begin(valueOptions), std::end(valueOptions),
            [&](const ValueOption& o) { return name == o.name && !(programExpected && o.engineOnly); });
        if (option == std::end(valueOptions)) {
            return failure("unknown option '" + name + "' (see --help)");
        }
        if (equals != std::string::npos) {
            raw.*(option->field) = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            raw.*(option->field) = arguments[++i];
        } else {
            return failure(name + " needs a value (see --help)");
        }
    }
    ParsedCommandLine parsed;
    std::string error = checkOptions(raw, programExpected, parsed.request);
    if (error.empty() && !programExpected) {
        error = checkFrontEndLink(raw, parsed.request, parsed.frontEnd);
    }
    if (!error.empty()) {
        return failure(error);
    }
    parsed.action = ParsedCommandLine::Action::Capture;
    return parsed;
}

std::vector<std::string> engineArguments(const CaptureRequest& request, const std::string& output,
                                         const std::string& textsOutput, const std::string& dataOutput,
                                         int frontEndProcess) {
    std::vector<std::string> arguments{
        "--size",      std::to_string(request.width) + "x" + std::to_string(request.height),
        "--scale",     std::to_string(request.scale),
        "--script",    request.scriptText,
        "--front-end", std::to_string(frontEndProcess),
        "--lang",      request.language,
    };
    if (!request.output.empty()) {
        arguments.insert(arguments.end(), {"--output", output, "--output-name", request.output});
    }
    if (!request.textsOutput.empty()) {
        arguments.insert(arguments.end(), {"--texts", textsOutput, "--texts-name", request.textsOutput});
    }
    if (!request.dataOutput.empty()) {
        arguments.insert(arguments.end(), {"--data", dataOutput, "--data-name", request.dataOutput});
    }
    if (request.format == ImageFormat::Gif) {
        arguments.insert(arguments.end(), {"--duration", std::to_string(request.durationMilliseconds) + "ms",
                                           "--fps", std::to_string(request.fps)});
    }
    if (request.changes > 0) {
        arguments.insert(arguments.end(), {"--duration", std::to_string(request.durationMilliseconds) + "ms",
                                           "--changes", std::to_string(request.changes)});
    }
    return arguments;
}

// Replaces only the last "%d", without padding: "a%d-%d.png" with index 3 becomes "a%d-3.png". A
// pattern without "%d" comes back unchanged.
std::string numberedOutput(const std::string& pattern, int index) {
    std::string name = pattern;
    if (const std::size_t at = name.rfind("%d"); at != std::string::npos) {
        name.replace(at, 2, std::to_string(index));
    }
    return name;
}

std::string usage() {
    return "Usage: modulation-lab-capture PROGRAM -o FILE.png [--size WxH] [--scale N] [--script \"...\"]\n"
           "       modulation-lab-capture PROGRAM -o FILE.gif [--duration TIME] [--fps N] [same options]\n"
           "       modulation-lab-capture PROGRAM -o FILE-%d.png --changes N [--duration TIME]"
           " [same options]\n"
           "       modulation-lab-capture PROGRAM --texts FILE.json [-o ...] [same options]\n"
           "       modulation-lab-capture PROGRAM --data FILE.csv [-o ...] [same options]\n"
           "\n"
           "Runs a Modulation Lab program with no display on a virtual clock, plays the script, and writes\n"
           "the window as a picture (.png) when the script ends, as an animation (.gif) from then on, or\n"
           "as the pictures it goes through from then on (--changes); with --texts, also or only the\n"
           "texts on the screen when the script ends; with --data, also or only the values of the\n"
           "program's state then.\n"
           "\n"
           "Programs: " +
           listOfPrograms() +
           "\n"
           "\n"
           "Options:\n"
           "  -o, --output FILE   the picture to write: .png for a still, .gif for an animation\n"
           "  --lang TAG          the language of the program's texts: " +
           listOfLanguages() +
           "\n"
           "                      (default en, whatever the environment asks for)\n"
           "  --size WxH          client-area size in pixels, 1 to 16384 a side (default 984x661, the\n"
           "                      desktop window's)\n"
           "  --scale N           enlarge every pixel to N x N for projectors and print (default 1)\n"
           "  --script \"...\"      keys and waits, separated by spaces or semicolons:\n"
           "                        " +
           std::string(scriptKeyWords) +
           "   a key as the legends name it\n"
           "                        Up*10                    a key pressed 10 times\n"
           "                        wait 2.5s, wait 40ms     let virtual time pass\n"
           "                      The script starts when the window opens; presses of keys in a row are\n"
           "                      100 ms apart; the picture is taken right after the last key or wait.\n"
           "                      With the supporting-text dialog open (F2, F3) it shows over the window.\n"
           "  --duration TIME     length of the animation (default 5s, at most 1 hour)\n"
           "  --fps N             frames a second of the animation, 1 to 50 (default 25)\n"
           "  --changes N         write the picture when the script ends and then each one that differs\n"
           "                      from the one before, N pictures at most (1 to 1000), numbered from 0 at\n"
           "                      the %d of FILE; the window is looked at every millisecond of virtual\n"
           "                      time for --duration (default 5s). The set is written whole or not at\n"
           "                      all; pictures numbered past its last one, left from an earlier and\n"
           "                      longer run, are kept as they were. The %d must be in the file's name,\n"
           "                      not in its folder\n"
           "  --texts FILE.json   write the texts visible when the script ends (the open dialog's too) as\n"
           "                      UTF-8 JSON, in reading order: {\"width\", \"height\", \"texts\": "
           "[{\"text\",\n"
           "                      \"x\", \"y\", \"width\", \"height\", \"color\": \"#rrggbb\", \"size\", "
           "\"group\"}]};\n"
           "                      a box is the part of the text's cells on the window, size the font's\n"
           "                      cell height, all in pixels of the client area (not enlarged by --scale);\n"
           "                      group names the group the program drew the text in, if any\n"
           "  --data FILE.csv     write what the picture means in numbers when the script ends, from the\n"
           "                      program's own state: a header row naming each column with its unit in\n"
           "                      brackets, then one row (phase-modulation: one per order of sideband,\n"
           "                      amplitude-modulation: one per spectral line, ccdf: one per criterion\n"
           "                      plotted), each starting with the state's single values; numbers in full\n"
           "                      precision with a dot, words as they are. FILE.json holds the same values\n"
           "                      with the words the page gives them, a summary and a status sentence:\n"
           "                      {\"summary\", \"status\", \"quantities\", \"table\"}, each table\n"
           "                      {\"caption\", \"columns\": [{\"name\", \"unit\"}], \"rows\": "
           "[[{\"value\",\n"
           "                      \"shown\"}]]}. The browser page's \"Download data (CSV)\" gives the same "
           "file\n"
           "  -h, --help          show this text\n"
           "  --version           show the version\n"
           "\n"
           "The same command always writes the same bytes. Exit status: 0 done, 2 bad input (nothing is\n"
           "written), 1 the capture failed.\n"
           "\n"
           "Example: modulation-lab-capture phase-modulation -o spectrum.png --script \"Up*44\"\n";
}

std::string cannotWrite(const std::string& name, int error) {
    return "cannot write " + name + ": " + std::strerror(error);
}

std::string problemLine(const std::string& problem) {
    return "modulation-lab-capture: " + printableText(problem) + "\n";
}

}  // namespace modlab::capture
