// The drawing cases whose pixels must match the system's GDI (Wine's, run as a black box): random lines
// and ellipses per pen width and raster mode, and the programs' own figures. Written in Win32 calls only,
// so the same code draws on our GDI and on the system's; it never looks at how either draws.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "win32.h"

namespace modlab::wine_reference {

// Every case draws on a fresh canvas of this size filled with `background`, with a pen of `penColour`
// and the white stock brush (the only brush the programs fill with), so pen, brush and untouched pixels
// all differ in R2_COPYPEN. (In R2_NOTXORPEN a white brush changes nothing, as on every GDI.)
constexpr int canvasWidth = 48;
constexpr int canvasHeight = 40;
constexpr COLORREF background = 0x808080;
constexpr COLORREF penColour = 0x0000FF;

enum class Shape { Lines, Ellipses, Figures };

// A batch: `count` cases of one shape, pen width and raster mode. Case i of a batch is drawn from a
// seed made of the batch's name and i, so any one case can be redrawn on its own.
struct Batch {
    std::string name;
    Shape shape;
    int penWidth;
    int rasterMode;  // R2_COPYPEN or R2_NOTXORPEN
    int count;
};

// Names the batch in test output.
inline void PrintTo(const Batch& batch, std::ostream* out) {
    *out << batch.name;
}

// Digests are stored per chunk of this many cases: a failing chunk narrows the search, and a sample of
// chunks can be redrawn quickly.
constexpr int chunkSize = 500;

std::vector<Batch> allBatches();
// The batches our GDI draws exactly as the system does, which the test suite checks: the lines of
// every pen width, the ellipses (but those of one-pixel pens in R2_NOTXORPEN, recorded for the work
// that remains on them) and the programs' figures (the CCDF dot among them).
std::vector<Batch> checkedBatches();

// Draws case `index` of the batch on a device context whose canvas holds only the background.
void drawCase(HDC hdc, const Batch& batch, int index);
// A one-line description of the case's primitives, for messages.
std::string describeCase(const Batch& batch, int index);

// FNV-1a over the pixels (COLORREF values, rows from the top), continued from `digest`.
constexpr std::uint64_t emptyDigest = 0xCBF29CE484222325ull;
std::uint64_t addToDigest(std::uint64_t digest, const std::vector<COLORREF>& pixels);

}  // namespace modlab::wine_reference
