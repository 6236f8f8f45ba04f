// What the capture tests share: running modulation-lab-capture as a user does, reading the PNG and GIF
// files it writes (the GIF through Debian's giflib, a decoder independent of ours), and comparing GIF
// frames with exact pictures.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "gdi/surface.h"
#include "same_picture.h"

namespace capturetest {

using modlab::gdi::Surface;

struct CommandResult {
    int exitStatus = -1;  // -1: did not exit normally
    std::string out;
    std::string err;
};

// Runs the capture command with these arguments (no shell) and collects what it printed.
CommandResult runCapture(const std::vector<std::string>& arguments);
// The same for another command, such as a capture engine.
CommandResult runCommand(const std::string& command, const std::vector<std::string>& arguments);
// Starts the capture command with these arguments, its output streams going nowhere; its process id, or
// 0 when it could not be started.
pid_t startCapture(const std::vector<std::string>& arguments);
// The engine of a program, as the capture command runs it.
std::string enginePath(const std::string& program);

// A fresh empty folder for one test's files, removed by the destructor.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    // Names of the entries in the folder, hidden ones included.
    std::vector<std::string> entries() const;

  private:
    std::string folder_;
};

std::string readBytes(const std::string& path);
// An empty surface when the file is not a readable PNG.
Surface readPng(const std::string& path);

struct GifFrame {
    Surface picture;  // the whole screen as shown from this frame on
    int delayCentiseconds = 0;
    std::vector<modlab::gdi::Color> table;  // the colours of this frame's colour table
    std::vector<int> writtenBy;             // per pixel, row by row: the frame that last wrote it
};
// Every frame drawn over the ones before, as a viewer shows them; empty when the file is not a GIF.
std::vector<GifFrame> readGif(const std::string& path);

// For frame `index` of a GIF against the exact picture: a frame with more colours than a colour table
// holds shows the others as the nearest colour its table keeps, so a pixel may differ only where the
// table of the frame that wrote it lacks its exact colour and shows the nearest one instead.
void expectSameUpToApproximatedColours(const std::vector<GifFrame>& frames, std::size_t index,
                                       const Surface& exact, const std::string& name);

}  // namespace capturetest
