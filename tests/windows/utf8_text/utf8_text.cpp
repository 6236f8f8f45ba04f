// Checks on the system itself (Windows, or Wine) that the UTF-8 code page the executables' manifest asks
// for is in force, so that the "A" functions take the programs' UTF-8 strings as the characters they
// spell: the active code page is UTF-8, and a German and a Russian text given as UTF-8 to CP_ACP
// conversion and to a window's title (SetWindowTextA) read back as the same wide text. It also draws
// each text with TextOutA from its UTF-8 bytes and with TextOutW and says whether the two agree in
// pixels and extent: Windows 10 1903 and later draw the UTF-8 as its characters; Wine 8.0 reports the
// UTF-8 code page but its TextOutA still reads code page 1252, so that line is reported, not required.
// Prints one line per check and exits 0 when the required ones hold; with a file name, also writes the
// drawings (TextOutA above TextOutW) as a bitmap to look at.
//   utf8-text.exe [picture.bmp]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr int width = 480;
constexpr int rowHeight = 40;

struct Sample {
    const char* name;
    const char* utf8;
    const wchar_t* wide;
};

const Sample samples[] = {
    {"German",
     "Gr\xC3\xB6\xC3\x9F"
     "e des Tr\xC3\xA4gers \xE2\x80\x93 \xC3\x9C"
     "berlagerung",
     L"Gr\u00F6\u00DFe des Tr\u00E4gers \u2013 \u00DCberlagerung"},
    {"Russian",
     "\xD0\x9D\xD0\xB5\xD1\x81\xD1\x83\xD1\x89\xD0\xB0\xD1\x8F \xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0"
     "\xBE\xD1\x82\xD0\xB0",
     L"\u041D\u0435\u0441\u0443\u0449\u0430\u044F \u0447\u0430\u0441\u0442\u043E\u0442\u0430"},
};

// A 32-bit top-down bitmap of `rows` rows, selected into a memory device context with the font.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previousFont = nullptr;
    DWORD* pixels = nullptr;
    int height = 0;

    explicit Canvas(int rows) : height(rows * rowHeight) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<DWORD*>(bits);
        previousBitmap = SelectObject(dc, bitmap);
        font = CreateFontA(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
        previousFont = SelectObject(dc, font);
        RECT all = {0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        SelectObject(dc, previousFont);
        DeleteObject(font);
        SelectObject(dc, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::vector<DWORD> row(int index) const {
        GdiFlush();
        const DWORD* first = pixels + static_cast<size_t>(index) * rowHeight * width;
        return std::vector<DWORD>(first, first + static_cast<size_t>(rowHeight) * width);
    }
};

bool writeBitmap(const char* path, const Canvas& canvas) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const DWORD imageBytes = static_cast<DWORD>(width) * canvas.height * 4;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    header.bfSize = header.bfOffBits + imageBytes;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -canvas.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    GdiFlush();
    const bool written = std::fwrite(&header, sizeof header, 1, file) == 1 &&
                         std::fwrite(&info, sizeof info, 1, file) == 1 &&
                         std::fwrite(canvas.pixels, imageBytes, 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    bool allHold = true;
    const UINT codePage = GetACP();
    std::printf("utf8-text: active code page %u%s\n", codePage, codePage == CP_UTF8 ? " (UTF-8)" : "");
    allHold = allHold && codePage == CP_UTF8;

    HWND window =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    for (const Sample& sample : samples) {
        wchar_t converted[128] = {};
        MultiByteToWideChar(CP_ACP, 0, sample.utf8, -1, converted, 128);
        wchar_t title[128] = {};
        SetWindowTextA(window, sample.utf8);
        GetWindowTextW(window, title, 128);
        const bool same = std::wcscmp(converted, sample.wide) == 0 && std::wcscmp(title, sample.wide) == 0;
        std::printf("utf8-text: %s from UTF-8 %s\n", sample.name,
                    same ? "converts and titles a window as its characters" : "reads as other characters");
        allHold = allHold && same;
    }
    DestroyWindow(window);

    const int rows = 2 * static_cast<int>(sizeof samples / sizeof samples[0]);
    Canvas canvas(rows);
    int row = 0;
    for (const Sample& sample : samples) {
        const int length = static_cast<int>(std::strlen(sample.utf8));
        const int wideLength = static_cast<int>(std::wcslen(sample.wide));
        TextOutA(canvas.dc, 4, row * rowHeight + 4, sample.utf8, length);
        TextOutW(canvas.dc, 4, (row + 1) * rowHeight + 4, sample.wide, wideLength);
        SIZE narrow = {}, wide = {};
        GetTextExtentPoint32A(canvas.dc, sample.utf8, length, &narrow);
        GetTextExtentPoint32W(canvas.dc, sample.wide, wideLength, &wide);
        const std::vector<DWORD> drawnFromUtf8 = canvas.row(row);
        const std::vector<DWORD> drawnFromWide = canvas.row(row + 1);
        bool inked = false;
        for (DWORD pixel : drawnFromWide) {
            inked = inked || (pixel & 0xFFFFFF) != 0xFFFFFF;
        }
        const bool same = inked && drawnFromUtf8 == drawnFromWide && narrow.cx == wide.cx;
        std::printf("utf8-text: %s from UTF-8 with TextOutA %s (extent %ld, wide %ld)\n", sample.name,
                    same ? "draws as the same text drawn with TextOutW"
                         : "differs from TextOutW (reported, not required)",
                    static_cast<long>(narrow.cx), static_cast<long>(wide.cx));
        row += 2;
    }
    if (argc > 1 && !writeBitmap(argv[1], canvas)) {
        std::printf("utf8-text: could not write %s\n", argv[1]);
        allHold = false;
    }
    return allHold ? 0 : 1;
}
