// gdi-reference: draws the reference cases on a GDI and prints what it drew, to record and check the
// stored digests and to study single cases. The same source runs on the system's GDI (under Wine) and
// on ours.
//   gdi-reference digests [--sample]   one line "batch chunk digest" per chunk (--sample: chunk 0 of
//                                      each batch the test suite checks)
//   gdi-reference each BATCH           one line "index digest" per case of the batch
//   gdi-reference show BATCH INDEX     the case's primitives and its pixels as text
//   gdi-reference draw                 primitives read from standard input, one a line:
//                                      "pen WIDTH", "rop copy|notxor", "brush white|none", "move X Y",
//                                      "line X Y", "ellipse L T R B"; "show" prints the pixels as text
//                                      and clears the canvas
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "reference_canvas.h"

using namespace modlab::wine_reference;

namespace {

int usage() {
    std::fprintf(stderr, "usage: gdi-reference digests [--sample] | each BATCH | show BATCH INDEX\n");
    return 2;
}

const Batch* findBatch(const std::vector<Batch>& batches, const std::string& name) {
    for (const Batch& batch : batches) {
        if (batch.name == name) {
            return &batch;
        }
    }
    std::fprintf(stderr, "gdi-reference: no batch named \"%s\"\n", name.c_str());
    return nullptr;
}

// One character per pixel: the background, the pen (in either mode) and the white brush.
char symbolOf(COLORREF pixel) {
    if (pixel == background) {
        return '.';
    }
    if (pixel == penColour || pixel == (~(penColour ^ background) & 0xFFFFFF)) {
        return '#';
    }
    return pixel == 0xFFFFFF ? 'o' : '?';
}

void printPixels(const std::vector<COLORREF>& pixels) {
    for (int y = 0; y < canvasHeight; ++y) {
        std::string row;
        for (int x = 0; x < canvasWidth; ++x) {
            row += symbolOf(pixels[static_cast<std::size_t>(y * canvasWidth + x)]);
        }
        std::printf("%s\n", row.c_str());
    }
}

// Runs the "draw" script on standard input; false at a line it cannot read.
bool drawScript(Canvas& canvas) {
    const HDC hdc = canvas.hdc();
    canvas.fill(background);
    HPEN pen = CreatePen(PS_SOLID, 0, penColour);
    const HGDIOBJ oldPen = SelectObject(hdc, pen);
    const HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    std::string line;
    bool good = true;
    while (good && std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string word;
        int a = 0, b = 0, c = 0, d = 0;
        fields >> word;
        if (word == "pen" && fields >> a) {
            const HPEN next = CreatePen(PS_SOLID, a, penColour);
            SelectObject(hdc, next);
            DeleteObject(pen);
            pen = next;
        } else if (word == "rop" && fields >> word && (word == "copy" || word == "notxor")) {
            SetROP2(hdc, word == "copy" ? R2_COPYPEN : R2_NOTXORPEN);
        } else if (word == "brush" && fields >> word && (word == "white" || word == "none")) {
            SelectObject(hdc, GetStockObject(word == "white" ? WHITE_BRUSH : NULL_BRUSH));
        } else if (word == "move" && fields >> a >> b) {
            MoveToEx(hdc, a, b, nullptr);
        } else if (word == "line" && fields >> a >> b) {
            LineTo(hdc, a, b);
        } else if (word == "ellipse" && fields >> a >> b >> c >> d) {
            Ellipse(hdc, a, b, c, d);
        } else if (word == "show") {
            printPixels(canvas.pixels());
            std::printf("\n");
            canvas.fill(background);
        } else if (!word.empty()) {
            std::fprintf(stderr, "gdi-reference: cannot read \"%s\"\n", line.c_str());
            good = false;
        }
    }
    std::fflush(stdout);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
    return good;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    const std::vector<Batch> batches = allBatches();
    Canvas canvas;
    if (command == "digests" && (argc == 2 || (argc == 3 && std::string(argv[2]) == "--sample"))) {
        const bool sample = argc == 3;
        for (const Batch& batch : sample ? checkedBatches() : batches) {
            const int chunks = sample ? 1 : (batch.count + chunkSize - 1) / chunkSize;
            for (int chunk = 0; chunk < chunks; ++chunk) {
                std::printf("%s %d %016" PRIx64 "\n", batch.name.c_str(), chunk,
                            chunkDigest(canvas, batch, chunk));
            }
        }
        return 0;
    }
    if (command == "each" && argc == 3) {
        const Batch* batch = findBatch(batches, argv[2]);
        if (batch == nullptr) {
            return 1;
        }
        for (int index = 0; index < batch->count; ++index) {
            std::printf("%d %016" PRIx64 "\n", index,
                        addToDigest(emptyDigest, casePixels(canvas, *batch, index)));
        }
        return 0;
    }
    if (command == "show" && argc == 4) {
        const Batch* batch = findBatch(batches, argv[2]);
        if (batch == nullptr) {
            return 1;
        }
        const int index = std::atoi(argv[3]);
        std::printf("%s\n", describeCase(*batch, index).c_str());
        printPixels(casePixels(canvas, *batch, index));
        return 0;
    }
    if (command == "draw" && argc == 2) {
        return drawScript(canvas) ? 0 : 1;
    }
    return usage();
}
