// The canvas on the system's GDI: a top-down 32-bit DIB section selected into a memory device context.
// Its pixels are 0x00RRGGBB in memory; pixels() turns them into COLORREF values.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "reference_canvas.h"

namespace modlab::wine_reference {

struct Canvas::State {
    HDC hdc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::uint32_t* bits = nullptr;
};

Canvas::Canvas() : state_(std::make_unique<State>()) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvasWidth;
    info.bmiHeader.biHeight = -canvasHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    state_->hdc = CreateCompatibleDC(nullptr);
    state_->bitmap = CreateDIBSection(state_->hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (state_->hdc == nullptr || state_->bitmap == nullptr) {
        std::fprintf(stderr, "gdi-reference: could not make a %d x %d DIB section\n", canvasWidth,
                     canvasHeight);
        std::exit(1);
    }
    state_->bits = static_cast<std::uint32_t*>(bits);
    state_->oldBitmap = SelectObject(state_->hdc, state_->bitmap);
}

Canvas::~Canvas() {
    SelectObject(state_->hdc, state_->oldBitmap);
    DeleteObject(state_->bitmap);
    DeleteDC(state_->hdc);
}

HDC Canvas::hdc() const {
    return state_->hdc;
}

namespace {

// COLORREF 0x00BBGGRR <-> DIB 0x00RRGGBB: the same swap both ways.
std::uint32_t swapRedBlue(std::uint32_t value) {
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

}  // namespace

void Canvas::fill(COLORREF colour) {
    GdiFlush();
    std::fill(state_->bits, state_->bits + canvasWidth * canvasHeight, swapRedBlue(colour));
}

std::vector<COLORREF> Canvas::pixels() const {
    GdiFlush();
    std::vector<COLORREF> pixels(state_->bits, state_->bits + canvasWidth * canvasHeight);
    for (COLORREF& pixel : pixels) {
        pixel = swapRedBlue(pixel & 0xFFFFFF);
    }
    return pixels;
}

}  // namespace modlab::wine_reference
