// Fuzz target: the drawing calls. The bytes choose a surface (0 x 0 to 4096 x 4096) and a sequence of
// GDI calls on it: pens, fonts and stock objects created, selected and deleted (also stale, deleted and
// made-up handles), raster modes valid and not, lines, ellipses and text with any coordinates, text of
// any bytes in every alignment, device contexts made, deleted twice or left open. Checks: no figure
// changes a pixel outside its own bounds, every figure drawn twice in not-xor mode leaves the surface as
// it was, and after clean-up no object or context is left alive.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gdi/device_context.h"
#include "gdi/gdi.h"
#include "gdi/rasterizer.h"
#include "gdi/surface.h"
#include "win32.h"

namespace modlab::fuzz {
namespace {

using gdi::Color;
using gdi::Surface;

// A rectangle of pixels, both ends inclusive, in 64 bits so that bounds around extreme ints never wrap.
struct Bounds {
    std::int64_t left, top, right, bottom;
};

// The surface before a call, to compare with afterwards. Copies are bounded per input so that large
// surfaces do not make every call cost a full copy.
class Snapshots {
  public:
    explicit Snapshots(const Surface& surface) : surface_(surface) {}
    bool take(std::vector<Color>& copy) {
        const std::size_t pixels = surface_.pixels().size();
        if (copiedPixels_ + pixels > budget) {
            return false;
        }
        copiedPixels_ += pixels;
        copy = surface_.pixels();
        return true;
    }

  private:
    static constexpr std::size_t budget = std::size_t{1} << 21;
    const Surface& surface_;
    std::size_t copiedPixels_ = 0;
};

void checkChangesWithin(const Surface& surface, const std::vector<Color>& before, Bounds allowed,
                        const char* figure) {
    for (int y = 0; y < surface.height(); ++y) {
        const bool rowAllowed = y >= allowed.top && y <= allowed.bottom;
        for (int x = 0; x < surface.width(); ++x) {
            const std::size_t index =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width()) +
                static_cast<std::size_t>(x);
            if (surface.pixels()[index] != before[index] &&
                !(rowAllowed && x >= allowed.left && x <= allowed.right)) {
                std::fprintf(stderr, "%s changed pixel (%d, %d) outside [%lld, %lld] x [%lld, %lld]\n",
                             figure, x, y, static_cast<long long>(allowed.left),
                             static_cast<long long>(allowed.right), static_cast<long long>(allowed.top),
                             static_cast<long long>(allowed.bottom));
                FUZZ_CHECK(false, "a figure changed a pixel outside its bounds");
            }
        }
    }
}

int penWidthOf(HDC hdc) {
    const gdi::DeviceContext* context = gdi::findDeviceContext(hdc);
    return context ? std::min(context->penValues.width, gdi::maxPenWidth) : 0;
}

bool notXorMode(HDC hdc) {
    const gdi::DeviceContext* context = gdi::findDeviceContext(hdc);
    return context != nullptr && context->rasterMode == R2_NOTXORPEN;
}

class DrawingSession {
  public:
    DrawingSession(FuzzInput& input, Surface& surface) : in_(input), surface_(surface), snapshots_(surface) {
        contexts_.push_back(gdi::createDeviceContext(surface_));
    }

    void step() {
        switch (in_.choice(14)) {
            case 0: {
                const int style = in_.flag() ? PS_SOLID : in_.anyInt();
                const int width = smallOrEdgy();
                objects_.push_back(CreatePen(style, width, colour()));
                break;
            }
            case 1:
                objects_.push_back(createFont());
                break;
            case 2:
                objects_.push_back(
                    GetStockObject(in_.flag() ? static_cast<int>(in_.choice(16)) : in_.anyInt()));
                break;
            case 3:
                DeleteObject(anyHandle());
                break;
            case 4: {
                const HDC hdc = anyContext();
                SelectObject(hdc, anyHandle());
                break;
            }
            case 5: {
                const HDC hdc = anyContext();
                SetROP2(hdc, in_.flag() ? (in_.flag() ? R2_NOTXORPEN : R2_COPYPEN) : in_.anyInt());
                break;
            }
            case 6:
            case 7:
                line();
                break;
            case 8:
                ellipse();
                break;
            case 9:
                text();
                break;
            case 10: {
                const HDC hdc = anyContext();
                SetTextColor(hdc, colour());
                break;
            }
            case 11:
                contexts_.push_back(gdi::createDeviceContext(surface_));
                break;
            case 12: {
                // Deleting twice (or a handle that never was a context) fails the second time.
                const HDC hdc = anyContext();
                if (gdi::deleteDeviceContext(hdc)) {
                    FUZZ_CHECK(!gdi::deleteDeviceContext(hdc), "a device context was deleted twice");
                }
                break;
            }
            default: {
                TEXTMETRICA metrics;
                if (GetTextMetricsA(anyContext(), &metrics)) {
                    FUZZ_CHECK(
                        metrics.tmHeight == metrics.tmAscent + metrics.tmDescent && metrics.tmHeight > 0,
                        "text metrics add up");
                }
                break;
            }
        }
    }

    // Deletes every object and every context still open; afterwards nothing may be left alive.
    void cleanUp() {
        for (HGDIOBJ object : objects_) {
            DeleteObject(object);
        }
        for (HDC hdc : contexts_) {
            gdi::deleteDeviceContext(hdc);
        }
    }

  private:
    Color colour() { return static_cast<Color>(in_.flag() ? in_.bits(3) : in_.bits(4)); }
    int smallOrEdgy() { return in_.flag() ? static_cast<int>(in_.inRange(-2, 40)) : in_.edgyInt(); }

    // A handle of any kind: one made here (perhaps deleted since), a context, a stock object, NULL, or a
    // made-up value, possibly close to a real one.
    HGDIOBJ anyHandle() {
        switch (in_.choice(5)) {
            case 0:
            case 1:
                return objects_.empty() ? nullptr : objects_[in_.choice(objects_.size())];
            case 2:
                return contexts_.empty() ? nullptr : contexts_[in_.choice(contexts_.size())];
            case 3:
                return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(in_.bits(8)));
            default: {
                const auto* near = objects_.empty()
                                       ? nullptr
                                       : static_cast<const char*>(objects_[in_.choice(objects_.size())]);
                return reinterpret_cast<HGDIOBJ>(reinterpret_cast<std::uintptr_t>(near) +
                                                 static_cast<std::uintptr_t>(in_.inRange(-4, 4)));
            }
        }
    }
    HDC anyContext() {
        if (in_.byte() % 8 == 0) {
            return static_cast<HDC>(anyHandle());
        }
        return contexts_.empty() ? nullptr : contexts_[in_.choice(contexts_.size())];
    }

    HGDIOBJ createFont() {
        static const char* const faces[] = {"Arial", "Arial Bold", "", "Liberation Sans", "No Such Face"};
        LOGFONTA description{};
        description.lfHeight = in_.flag() ? static_cast<LONG>(in_.inRange(-80, 80)) : in_.edgyInt();
        description.lfWeight = in_.flag() ? FW_BOLD : in_.anyInt();
        if (in_.flag()) {
            std::strcpy(description.lfFaceName, faces[in_.choice(sizeof faces / sizeof faces[0])]);
        } else {
            const std::string face = in_.bytes(LF_FACESIZE);
            std::memcpy(description.lfFaceName, face.data(), face.size());  // perhaps without a terminator
        }
        return CreateFontIndirectA(&description);
    }

    // Runs the figure; checks that it stays within its bounds and, for a figure the raster mode applies
    // to (lines and ellipses, not text), that in not-xor mode drawing it a second time restores every pixel.
    enum class Raster { Applies, Ignored };
    template <typename Draw>
    void checkedFigure(HDC hdc, Bounds bounds, const char* figure, Raster raster, Draw draw) {
        std::vector<Color> before;
        const bool snapshot = snapshots_.take(before);
        const bool twice = raster == Raster::Applies && notXorMode(hdc);
        draw();
        if (!snapshot) {
            return;
        }
        checkChangesWithin(surface_, before, bounds, figure);
        if (twice) {
            draw();
            FUZZ_CHECK(surface_.pixels() == before,
                       "a figure drawn twice in not-xor mode restores the surface");
        }
    }

    void line() {
        const HDC hdc = anyContext();
        const int x0 = in_.edgyInt(), y0 = in_.edgyInt(), x1 = in_.edgyInt(), y1 = in_.edgyInt();
        const std::int64_t reach = penWidthOf(hdc) / 2 + 1;
        const Bounds bounds{std::min<std::int64_t>(x0, x1) - reach, std::min<std::int64_t>(y0, y1) - reach,
                            std::max<std::int64_t>(x0, x1) + reach, std::max<std::int64_t>(y0, y1) + reach};
        checkedFigure(hdc, bounds, "LineTo", Raster::Applies, [&] {
            MoveToEx(hdc, x0, y0, nullptr);
            LineTo(hdc, x1, y1);
        });
    }

    void ellipse() {
        const HDC hdc = anyContext();
        const int left = in_.edgyInt(), top = in_.edgyInt(), right = in_.edgyInt(), bottom = in_.edgyInt();
        // A wide pen is centred on the outline, so it reaches half its width beyond the box.
        const std::int64_t reach = penWidthOf(hdc) / 2 + 1;
        const Bounds bounds{std::min(left, right) - reach, std::min(top, bottom) - reach,
                            std::int64_t{std::max(left, right)} - 1 + reach,
                            std::int64_t{std::max(top, bottom)} - 1 + reach};
        checkedFigure(hdc, bounds, "Ellipse", Raster::Applies,
                      [&] { Ellipse(hdc, left, top, right, bottom); });
    }

    void text() {
        static const UINT alignments[] = {TA_LEFT, TA_RIGHT, TA_CENTER};
        static const UINT verticals[] = {TA_TOP, TA_BOTTOM, TA_BASELINE};
        const HDC hdc = anyContext();
        const UINT align = in_.flag() ? alignments[in_.choice(3)] | verticals[in_.choice(3)] |
                                            (in_.flag() ? TA_UPDATECP : TA_NOUPDATECP)
                                      : static_cast<UINT>(in_.anyInt());
        SetTextAlign(hdc, align);
        const int x = in_.edgyInt(), y = in_.edgyInt();
        const std::string string = in_.bytes(in_.flag() ? 16 : 4096);
        const int length =
            in_.byte() % 16 == 0 ? -static_cast<int>(in_.inRange(1, 1000)) : static_cast<int>(string.size());

        // The text's cells lie within a text width and a cell height of the reference point, whatever the
        // alignment; glyphs may overhang a cell by a little.
        POINT reference{x, y};
        const gdi::DeviceContext* context = gdi::findDeviceContext(hdc);
        std::int64_t width = 0, height = 0;
        if (context != nullptr) {
            if ((context->textAlign & TA_UPDATECP) != 0) {
                reference = context->position;
            }
            const auto font = gdi::resolveFont(context->fontValue);
            width = font->textWidth(string) + font->metrics().height;
            height = 2 * font->metrics().height;
        }
        const Bounds bounds{reference.x - width, reference.y - height, reference.x + width,
                            reference.y + height};
        checkedFigure(hdc, bounds, "TextOutA", Raster::Ignored,
                      [&] { TextOutA(hdc, x, y, string.data(), length); });
    }

    FuzzInput& in_;
    Surface& surface_;
    Snapshots snapshots_;
    std::vector<HGDIOBJ> objects_;
    std::vector<HDC> contexts_;
};

// The largest surface is made once and drawn on by every input that picks it: making it costs tens of
// milliseconds, and what earlier inputs left on it does not matter (it is too large for a snapshot).
Surface& largestSurface() {
    static Surface surface(4096, 4096);
    return surface;
}

// Mostly small surfaces, where every call can be checked pixel by pixel; now and then an empty one, a
// single row or column, or the largest. `own` holds the surface unless it is the shared largest one.
Surface& pickSurface(FuzzInput& in, std::optional<Surface>& own) {
    switch (in.choice(16)) {
        case 0:
            return own.emplace(0, static_cast<int>(in.inRange(0, 4096)));
        case 1:
            return own.emplace(static_cast<int>(in.inRange(0, 4096)), 0);
        case 2:
            return own.emplace(1, static_cast<int>(in.inRange(1, 4096)));
        case 3:
            return own.emplace(static_cast<int>(in.inRange(1, 4096)), 1);
        case 4:
            return in.bits(2) == 0xFFFF ? largestSurface() : own.emplace(1, 1);
        default:
            return own.emplace(static_cast<int>(in.inRange(1, 96)), static_cast<int>(in.inRange(1, 96)),
                               static_cast<Color>(in.bits(3)));
    }
}

}  // namespace
}  // namespace modlab::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace modlab;
    fuzz::FuzzInput input(data, size);
    const std::size_t objectsBefore = gdi::liveObjectCount();
    const std::size_t contextsBefore = gdi::liveDeviceContextCount();
    {
        std::optional<gdi::Surface> own;
        fuzz::DrawingSession session(input, fuzz::pickSurface(input, own));
        for (int calls = 0; calls < 256 && !input.empty(); ++calls) {
            session.step();
        }
        session.cleanUp();
    }
    FUZZ_CHECK(gdi::liveObjectCount() == objectsBefore, "every pen and font is deleted after clean-up");
    FUZZ_CHECK(gdi::liveDeviceContextCount() == contextsBefore,
               "every device context is deleted after clean-up");
    return 0;
}
