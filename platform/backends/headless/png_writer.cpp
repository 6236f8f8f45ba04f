// writePng: a surface as an 8-bit RGB PNG through libpng. It writes a temporary file beside the target
// and renames it into place, so a failure never leaves a half-written image under the real name.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "backends/headless/headless.h"

namespace modlab::headless {

namespace {

// Only plain values live in this frame: libpng reports errors with longjmp.
bool writeRows(std::FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const gdi::Surface& surface, const std::string& path) {
    int width = surface.width();
    int height = surface.height();
    if (width == 0 || height == 0 || path.empty()) {
        return false;  // a PNG has at least one pixel
    }
    std::vector<png_byte> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3];
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            gdi::Color color = surface.pixel(x, y);  // 0x00BBGGRR
            row[x * 3 + 0] = static_cast<png_byte>(color & 0xFF);
            row[x * 3 + 1] = static_cast<png_byte>((color >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<png_byte>((color >> 16) & 0xFF);
        }
    }

    std::string temporary = path + ".partial";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = writeRows(file, width, height, rows.data());
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace modlab::headless
