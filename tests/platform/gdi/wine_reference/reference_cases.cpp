// The reference cases: how each batch's cases are drawn from their seeds. Only integer arithmetic, so
// the cases come out the same whichever compiler and C library build them.
#include "reference_cases.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace modlab::wine_reference {

namespace {

// splitmix64: a small generator whose output is fixed by its seed on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [low, high].
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return between(0, 99) < percent; }
    int sign() { return chance(50) ? -1 : 1; }

  private:
    std::uint64_t state_;
};

std::uint64_t seedOf(const Batch& batch, int index) {
    std::uint64_t seed = emptyDigest;
    for (const char c : batch.name) {
        seed = (seed ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    return seed ^ (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull);
}

// A coordinate along a canvas side: mostly on or near the canvas, sometimes well or far outside.
int coordinate(Random& random, int side) {
    const int pick = random.between(0, 19);
    if (pick == 0) {
        return random.sign() * random.between(1000, 100000);
    }
    if (pick <= 2) {
        return random.between(-60, side + 60);
    }
    return random.between(-6, side + 5);
}

// The primitives of one case, recorded so that they can be both drawn and described.
struct Primitive {
    enum Kind { Move, Line, Oval } kind;
    int a, b, c, d;
    int penWidth;
    bool filled;
};

class Recorder {
  public:
    void move(int x, int y) { primitives_.push_back({Primitive::Move, x, y, 0, 0, 0, false}); }
    void line(int x, int y, int width) { primitives_.push_back({Primitive::Line, x, y, 0, 0, width, false}); }
    void segment(int x0, int y0, int x1, int y1, int width) {
        move(x0, y0);
        line(x1, y1, width);
    }
    void oval(int left, int top, int right, int bottom, int width, bool filled) {
        primitives_.push_back({Primitive::Oval, left, top, right, bottom, width, filled});
    }
    std::vector<Primitive> take() { return std::move(primitives_); }

  private:
    std::vector<Primitive> primitives_;
};

void randomLine(Random& random, int width, Recorder& out) {
    const int x0 = coordinate(random, canvasWidth);
    const int y0 = coordinate(random, canvasHeight);
    int x1 = 0;
    int y1 = 0;
    switch (random.between(0, 9)) {
        case 0:  // zero length
            x1 = x0;
            y1 = y0;
            break;
        case 1: {  // exactly diagonal
            const int length = random.between(1, 30);
            x1 = x0 + random.sign() * length;
            y1 = y0 + random.sign() * length;
            break;
        }
        case 2:  // a few pixels long
            x1 = x0 + random.between(-3, 3);
            y1 = y0 + random.between(-3, 3);
            break;
        case 3:  // axis-parallel
            x1 = random.chance(50) ? x0 : coordinate(random, canvasWidth);
            y1 = x1 == x0 ? coordinate(random, canvasHeight) : y0;
            break;
        default:
            x1 = coordinate(random, canvasWidth);
            y1 = coordinate(random, canvasHeight);
            break;
    }
    out.segment(x0, y0, x1, y1, width);
}

// An extent along a side, from degenerate to larger than the canvas.
int extent(Random& random, int side) {
    switch (random.between(0, 5)) {
        case 0:
            return random.between(0, 3);
        case 1:
            return random.between(4, 12);
        case 2:
            return random.between(13, side);
        case 3:
            return random.between(side, 4 * side);
        default:
            return 5;  // the programs' dots
    }
}

void randomEllipse(Random& random, int width, Recorder& out) {
    int left = random.between(-2 * canvasWidth, 2 * canvasWidth);
    int top = random.between(-2 * canvasHeight, 2 * canvasHeight);
    int right = left + extent(random, canvasWidth);
    int bottom = top + extent(random, canvasHeight);
    // Some boxes are given reversed, which draws as the normalised box.
    if (random.chance(10)) {
        if (random.chance(50)) {
            std::swap(left, right);
        } else {
            std::swap(top, bottom);
        }
    }
    // Wine fills tall narrow boxes (seen from 3 to 9 pixels wide and 8 or more high) from data left
    // by earlier drawing, so in R2_COPYPEN they depend on the cases drawn before them; they are drawn
    // hollow, which keeps the cases reproducible.
    const bool tallAndNarrow = std::abs(right - left) <= 9 && std::abs(bottom - top) >= 8;
    // Mostly near the canvas: move the box so that its centre falls on it.
    if (random.chance(80)) {
        const int shiftX = random.between(0, canvasWidth) - (left + right) / 2;
        const int shiftY = random.between(0, canvasHeight) - (top + bottom) / 2;
        out.oval(left + shiftX, top + shiftY, right + shiftX, bottom + shiftY, width,
                 random.chance(60) && !tallAndNarrow);
    } else {
        out.oval(left, top, right, bottom, width, random.chance(60) && !tallAndNarrow);
    }
}

// The programs' figures, placed at random: arrowheads, spectral lines, graticules, the criterion line,
// dots and traces, with the programs' pen widths.
void randomFigure(Random& random, Recorder& out) {
    const int x = random.between(-4, canvasWidth + 3);
    const int y = random.between(-4, canvasHeight + 3);
    switch (random.between(0, 5)) {
        case 0: {  // an arrow: shaft and two barbs from the tip
            const int tailX = x + random.between(-40, 40);
            const int tailY = y + random.between(-40, 40);
            out.segment(tailX, tailY, x, y, 2);
            for (int barb = 0; barb < 2; ++barb) {
                out.segment(x, y, x + random.between(-9, 9), y + random.between(-9, 9), 2);
            }
            break;
        }
        case 1: {  // spectral lines up from a base line, some of height 0
            const int width = random.chance(50) ? 2 : 5;
            const int spacing = random.between(2, 9);
            for (int i = 0; i < 6; ++i) {
                const int height = random.chance(30) ? 0 : random.between(1, 30);
                out.segment(x + i * spacing, y, x + i * spacing, y - height, width);
            }
            break;
        }
        case 2: {  // a graticule: a frame and inner lines
            const int right = x + random.between(4, 50);
            const int bottom = y + random.between(4, 40);
            const int width = random.chance(70) ? 2 : 0;
            out.move(x, y);
            out.line(right, y, width);
            out.line(right, bottom, width);
            out.line(x, bottom, width);
            out.line(x, y, width);
            for (int i = 1; i < 4; ++i) {
                const int inner = x + (right - x) * i / 4;
                out.segment(inner, y, inner, bottom, 0);
            }
            break;
        }
        case 3:  // the criterion line
            out.segment(x, y, x + random.between(0, 60), y, 5);
            break;
        case 4:  // a dot
            out.oval(x - 2, y - 2, x + 3, y + 3, 2, true);
            break;
        default: {  // a trace of short chained segments
            out.move(x, y);
            int traceX = x;
            int traceY = y;
            for (int i = 0; i < 12; ++i) {
                traceX += random.between(0, 3);
                traceY += random.between(-6, 6);
                out.line(traceX, traceY, 2);
            }
            break;
        }
    }
}

std::vector<Primitive> recordCase(const Batch& batch, int index) {
    Random random(seedOf(batch, index));
    Recorder recorder;
    switch (batch.shape) {
        case Shape::Lines:
            randomLine(random, batch.penWidth, recorder);
            break;
        case Shape::Ellipses:
            randomEllipse(random, batch.penWidth, recorder);
            break;
        case Shape::Figures:
            randomFigure(random, recorder);
            break;
    }
    return recorder.take();
}

}  // namespace

std::vector<Batch> allBatches() {
    std::vector<Batch> batches;
    for (int width = 0; width <= 6; ++width) {
        for (const int mode : {R2_COPYPEN, R2_NOTXORPEN}) {
            const std::string suffix = std::to_string(width) + (mode == R2_COPYPEN ? "-copy" : "-notxor");
            batches.push_back({"lines-" + suffix, Shape::Lines, width, mode, 10 * chunkSize});
            batches.push_back({"ellipses-" + suffix, Shape::Ellipses, width, mode, 4 * chunkSize});
        }
    }
    batches.push_back({"figures-copy", Shape::Figures, 0, R2_COPYPEN, 4 * chunkSize});
    batches.push_back({"figures-notxor", Shape::Figures, 0, R2_NOTXORPEN, 4 * chunkSize});
    return batches;
}

std::vector<Batch> checkedBatches() {
    std::vector<Batch> batches;
    for (const Batch& batch : allBatches()) {
        // Ellipses with a one-pixel pen in R2_NOTXORPEN are left out: the system draws some outline
        // pixels twice there, which cancels them.
        if (batch.shape != Shape::Ellipses || batch.penWidth >= 2 || batch.rasterMode == R2_COPYPEN) {
            batches.push_back(batch);
        }
    }
    return batches;
}

void drawCase(HDC hdc, const Batch& batch, int index) {
    SetROP2(hdc, batch.rasterMode);
    for (const Primitive& primitive : recordCase(batch, index)) {
        const HPEN pen = CreatePen(PS_SOLID, primitive.penWidth, penColour);
        const HGDIOBJ oldPen = SelectObject(hdc, pen);
        const HGDIOBJ oldBrush =
            SelectObject(hdc, GetStockObject(primitive.filled ? WHITE_BRUSH : NULL_BRUSH));
        switch (primitive.kind) {
            case Primitive::Move:
                MoveToEx(hdc, primitive.a, primitive.b, nullptr);
                break;
            case Primitive::Line:
                LineTo(hdc, primitive.a, primitive.b);
                break;
            case Primitive::Oval:
                Ellipse(hdc, primitive.a, primitive.b, primitive.c, primitive.d);
                break;
        }
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    }
}

std::string describeCase(const Batch& batch, int index) {
    std::string text = batch.name + " #" + std::to_string(index) + ":";
    char part[96];
    for (const Primitive& p : recordCase(batch, index)) {
        switch (p.kind) {
            case Primitive::Move:
                std::snprintf(part, sizeof part, " MoveToEx(%d, %d)", p.a, p.b);
                break;
            case Primitive::Line:
                std::snprintf(part, sizeof part, " LineTo(%d, %d) width %d", p.a, p.b, p.penWidth);
                break;
            case Primitive::Oval:
                std::snprintf(part, sizeof part, " Ellipse(%d, %d, %d, %d) width %d%s", p.a, p.b, p.c, p.d,
                              p.penWidth, p.filled ? " filled" : "");
                break;
        }
        text += part;
    }
    return text;
}

std::uint64_t addToDigest(std::uint64_t digest, const std::vector<COLORREF>& pixels) {
    for (const COLORREF pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            digest = (digest ^ ((pixel >> shift) & 0xFF)) * 0x100000001B3ull;
        }
    }
    return digest;
}

}  // namespace modlab::wine_reference
