// Helpers for drawing tests: a surface with a device context on it, and ways to read pixel sets back.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gdi/gdi.h"
#include "gdi/surface.h"

namespace modlab::gdi::testing {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// The pixels whose colour is not `background`.
inline PixelSet pixelsOtherThan(const Surface& surface, Color background) {
    PixelSet pixels;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) != background) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// A surface and a device context drawing on it, deleted at the end of the test.
class SurfaceContext {
  public:
    explicit SurfaceContext(int width, int height, Color fill = 0xFFFFFF)
        : surface(width, height, fill), hdc(createDeviceContext(surface)) {}
    ~SurfaceContext() { deleteDeviceContext(hdc); }
    SurfaceContext(const SurfaceContext&) = delete;
    SurfaceContext& operator=(const SurfaceContext&) = delete;

    Surface surface;
    HDC hdc;
};

}  // namespace modlab::gdi::testing
