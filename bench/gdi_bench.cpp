// Drawing speed of a picture as busy as the programs': clearing a 1000 x 700 surface, a trace of 1001
// chained one-pixel segments, 40 two-pixel lines and 20 strings in "Arial Bold" from 12 to 50 pixels;
// apart, ellipses: 100 of CCDF's dots and one ellipse filling most of the surface, both with the
// two-pixel pen. Fonts and pens are made once, as the programs make them at window creation.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "gdi/gdi.h"
#include "gdi/surface.h"
#include "win32.h"

namespace {

using modlab::gdi::Surface;

constexpr int width = 1000;
constexpr int height = 700;

class Picture {
  public:
    Picture() {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> level(100, 600);
        for (int i = 0; i <= 1001; ++i) {
            trace_.push_back(level(random));
        }
        for (int i = 0; i < 20; ++i) {
            LOGFONTA description{};
            description.lfHeight = 12 + 2 * i;
            description.lfWeight = FW_BOLD;
            std::strcpy(description.lfFaceName, "Arial Bold");
            fonts_.push_back(CreateFontIndirectA(&description));
        }
        pen_ = CreatePen(PS_SOLID, 2, 0x0000FF);
        thinPen_ = CreatePen(PS_SOLID, 0, 0x00FF00);
    }
    ~Picture() {
        for (const HFONT font : fonts_) {
            DeleteObject(font);
        }
        DeleteObject(pen_);
        DeleteObject(thinPen_);
    }

    void clear() { surface_.fill(0xFFFFFF); }
    void drawTrace(HDC hdc) {
        SelectObject(hdc, thinPen_);
        MoveToEx(hdc, 0, trace_[0], nullptr);
        for (int x = 1; x <= 1001; ++x) {
            LineTo(hdc, x, trace_[static_cast<std::size_t>(x)]);
        }
    }
    void drawWideLines(HDC hdc) {
        SelectObject(hdc, pen_);
        for (int i = 0; i < 40; ++i) {
            MoveToEx(hdc, 20 + 24 * i, 20, nullptr);
            LineTo(hdc, 980 - 24 * i, 680);
        }
    }
    void drawTexts(HDC hdc) {
        SetTextAlign(hdc, TA_CENTER | TA_TOP);
        for (int i = 0; i < 20; ++i) {
            SelectObject(hdc, fonts_[static_cast<std::size_t>(i)]);
            TextOutA(hdc, width / 2, 30 * i, "Peak-to-Average Ratio (dB)", 26);
        }
    }
    // CCDF's dot, a 5 x 5 box outlined with the two-pixel pen, along a diagonal, in not-xor as the
    // marker draws it.
    void drawDots(HDC hdc) {
        SelectObject(hdc, pen_);
        SetROP2(hdc, R2_NOTXORPEN);
        for (int i = 0; i < 100; ++i) {
            const int x = 40 + 9 * i;
            const int y = 30 + 6 * i;
            Ellipse(hdc, x - 2, y - 2, x + 3, y + 3);
        }
    }
    void drawLargeEllipse(HDC hdc) {
        SelectObject(hdc, pen_);
        Ellipse(hdc, 20, 20, 980, 680);
    }
    Surface& surface() { return surface_; }

  private:
    Surface surface_{width, height};
    std::vector<int> trace_;
    std::vector<HFONT> fonts_;
    HPEN pen_ = nullptr;
    HPEN thinPen_ = nullptr;
};

// Runs `draw` on a fresh device context per iteration, as every paint gets one.
template <typename Draw>
void runOnContext(benchmark::State& state, Draw draw) {
    Picture picture;
    for (auto _ : state) {
        const HDC hdc = modlab::gdi::createDeviceContext(picture.surface());
        draw(picture, hdc);
        modlab::gdi::deleteDeviceContext(hdc);
        benchmark::DoNotOptimize(picture.surface().pixels().data());
    }
}

void wholePicture(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC hdc) {
        picture.clear();
        picture.drawTrace(hdc);
        picture.drawWideLines(hdc);
        picture.drawTexts(hdc);
    });
}
void clearSurface(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC) { picture.clear(); });
}
void chainedTrace(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC hdc) { picture.drawTrace(hdc); });
}
void twoPixelLines(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC hdc) { picture.drawWideLines(hdc); });
}
void twentyStrings(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC hdc) { picture.drawTexts(hdc); });
}
// The moving figures are drawn in not-xor, which reads every pixel it writes.
void twoPixelLinesNotXor(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC hdc) {
        SetROP2(hdc, R2_NOTXORPEN);
        picture.drawWideLines(hdc);
    });
}

void hundredDots(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC hdc) { picture.drawDots(hdc); });
}
void largeEllipse(benchmark::State& state) {
    runOnContext(state, [](Picture& picture, HDC hdc) { picture.drawLargeEllipse(hdc); });
}

// A pen far wider than the programs' strokes the same box: each row of the stroke is the union of the
// pieces of the hundreds of border rows within the pen's reach.
void widePenEllipse(benchmark::State& state) {
    const HPEN pen = CreatePen(PS_SOLID, 300, 0x0000FF);
    runOnContext(state, [pen](Picture&, HDC hdc) {
        SelectObject(hdc, pen);
        Ellipse(hdc, 20, 20, 980, 680);
    });
    DeleteObject(pen);
}

BENCHMARK(wholePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(clearSurface)->Unit(benchmark::kMicrosecond);
BENCHMARK(chainedTrace)->Unit(benchmark::kMicrosecond);
BENCHMARK(twoPixelLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(twoPixelLinesNotXor)->Unit(benchmark::kMicrosecond);
BENCHMARK(twentyStrings)->Unit(benchmark::kMicrosecond);
BENCHMARK(hundredDots)->Unit(benchmark::kMicrosecond);
BENCHMARK(largeEllipse)->Unit(benchmark::kMicrosecond);
BENCHMARK(widePenEllipse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
