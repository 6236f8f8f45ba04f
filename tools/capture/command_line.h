// The command line of modulation-lab-capture: what to capture, where, at which size, with which script.
// The front end and the capture engines parse it with the same code; nothing here runs a program or
// touches a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/scripted/script.h"

namespace modlab::capture {

enum class ImageFormat { Png, Gif };
enum class DataFormat { Csv, Json };

struct CaptureRequest {
    std::string program;      // empty for an engine, which is one program already
    std::string output;       // empty when only the texts are asked for
    std::string textsOutput;  // with --texts: where the visible texts at the end of the script go
    std::string dataOutput;   // with --data: where the values of the state at the end of the script go
    DataFormat dataFormat = DataFormat::Csv;
    ImageFormat format = ImageFormat::Png;
    int width = 984;  // the client area a 1000 x 700 desktop window gets
    int height = 661;
    int scale = 1;
    std::string language = "en";  // a BCP 47 tag of ours
    std::string scriptText;
    scripted::Script script;
    std::int64_t durationMilliseconds = 5'000;  // animations, and how long --changes looks
    int fps = 25;
    int changes = 0;  // with --changes: the most pictures to write, each to `output` numbered at its %d
};

// What the front end tells an engine it starts, beside the request.
struct FrontEndLink {
    // The front end's process: the engine ends when it does, removing the private folders its outputs
    // are written in. 0 for an engine run alone.
    int process = 0;
    // The user's names of the outputs, which the engine's messages give.
    std::string outputName;
    std::string textsName;
    std::string dataName;
};

struct ParsedCommandLine {
    enum class Action { Capture, Help, Version, Error };
    Action action = Action::Error;
    CaptureRequest request;
    FrontEndLink frontEnd;  // for an engine
    std::string error;      // one line, for Action::Error
};

// The programs, in the table's order, as the help text lists them.
const std::vector<std::string>& programNames();

// Parses the arguments after the command name. The front end expects the program first; an engine
// gets the same options without it.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, bool programExpected);

// The arguments that hand a checked request to an engine, writing to `output`, `textsOutput` and
// `dataOutput` instead (each only when the request asks for it), for the front end `frontEndProcess`.
std::vector<std::string> engineArguments(const CaptureRequest& request, const std::string& output,
                                         const std::string& textsOutput, const std::string& dataOutput,
                                         int frontEndProcess);

// The name of picture `index` of --changes: `pattern` with its last %d replaced by the number.
std::string numberedOutput(const std::string& pattern, int index);

std::string usage();

// The problem of an output that cannot be written: "cannot write NAME: " and the system's reason for
// `error`, an errno value.
std::string cannotWrite(const std::string& name, int error);

// The line the capture tool prints for a problem: its name, then the problem with every byte that is not
// printable ASCII escaped, since problems quote what the user gave (a script, a file name).
std::string problemLine(const std::string& problem);

}  // namespace modlab::capture
