// writePng: a surface as an 8-bit RGB PNG through libpng. It writes a temporary file beside the target
// and renames it into place, so a failure never leaves a half-written image under the real name; it
// prints nothing.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "backends/headless/headless.h"

namespace modlab::headless {

namespace {

// libpng's own messages ("Write Error") would be a second line beside the caller's, which says why
// from errno; an error goes straight back to writeRows.
[[noreturn]] void stopWriting(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Only plain values live in this frame: libpng reports errors with longjmp.
bool writeRows(std::FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopWriting, ignoreWarning);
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
        errno = EINVAL;  // a PNG has at least one pixel
        return false;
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
    // The first step that fails says why; a failure inside libpng that sets no errno is an I/O error.
    errno = 0;
    bool written = writeRows(file, width, height, rows.data());
    int error = errno != 0 ? errno : EIO;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        errno = error;
    }
    return written;
}

}  // namespace modlab::headless
