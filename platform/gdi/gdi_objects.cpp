// Creating, selecting and deleting GDI objects and device contexts: the Win32 object calls and the
// layer's own context and counting functions of gdi.h. Drawing happens elsewhere.
#include <utility>
#include <variant>

#include "gdi/device_context.h"
#include "gdi/gdi.h"
#include "gdi/handle_table.h"

namespace modlab::gdi {

namespace {

struct StockObjects {
    HGDIOBJ whiteBrush, nullBrush, whitePen, blackPen, systemFont;
};

// Made once, the first time any is needed; they live as long as the process and are never counted.
const StockObjects& stockObjects() {
    static const StockObjects stock = [] {
        HandleTable& table = handleTable();
        return StockObjects{
            table.insert(BrushObject{0xFFFFFF, false}, true), table.insert(BrushObject{0xFFFFFF, true}, true),
            table.insert(PenObject{0xFFFFFF, 1}, true),       table.insert(PenObject{0x000000, 1}, true),
            table.insert(FontObject{nullptr}, true),
        };
    }();
    return stock;
}

}  // namespace

DeviceContext* findDeviceContext(HDC hdc) {
    return handleTable().findAs<DeviceContext>(hdc);
}

HDC createDeviceContext(Surface& target) {
    const StockObjects& stock = stockObjects();
    DeviceContext context;
    context.target = &target;
    context.pen = static_cast<HPEN>(stock.blackPen);
    context.penValues = *handleTable().findAs<PenObject>(stock.blackPen);
    context.brush = static_cast<HBRUSH>(stock.whiteBrush);
    context.brushValues = *handleTable().findAs<BrushObject>(stock.whiteBrush);
    context.font = static_cast<HFONT>(stock.systemFont);
    return static_cast<HDC>(handleTable().insert(std::move(context)));
}

bool deleteDeviceContext(HDC hdc) {
    return findDeviceContext(hdc) != nullptr && handleTable().erase(hdc);
}

Color brushColor(HBRUSH brush) {
    const BrushObject* object = handleTable().findAs<BrushObject>(brush);
    return object ? object->color : 0xFFFFFF;
}

std::size_t liveObjectCount() {
    return handleTable().liveObjects();
}

std::size_t liveDeviceContextCount() {
    return handleTable().liveDeviceContexts();
}

}  // namespace modlab::gdi

using namespace modlab::gdi;

HGDIOBJ WINAPI GetStockObject(int index) {
    const StockObjects& stock = stockObjects();
    switch (index) {
        case WHITE_BRUSH:
            return stock.whiteBrush;
        case NULL_BRUSH:
            return stock.nullBrush;
        case WHITE_PEN:
            return stock.whitePen;
        case BLACK_PEN:
            return stock.blackPen;
        case SYSTEM_FONT:
            return stock.systemFont;
        default:
            return nullptr;
    }
}

// Only solid pens exist: any other style fails. A negative width draws like width 0, one pixel.
HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID) {
        return nullptr;
    }
    return static_cast<HPEN>(handleTable().insert(PenObject{color & 0x00FFFFFF, width < 0 ? 0 : width}));
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* description) {
    if (description == nullptr) {
        return nullptr;
    }
    return static_cast<HFONT>(handleTable().insert(FontObject{Font::create(*description)}));
}

// The context copies the pen and brush values and shares the font, so the object may be deleted while
// selected and drawing goes on with what was selected. Unknown or deleted handles change nothing.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
    HandleTable& table = handleTable();
    DeviceContext* context = findDeviceContext(hdc);
    HandleTable::Object* found = table.find(object);
    if (context == nullptr || found == nullptr) {
        return nullptr;
    }
    if (const auto* pen = std::get_if<PenObject>(found)) {
        context->penValues = *pen;
        return std::exchange(context->pen, static_cast<HPEN>(object));
    }
    if (const auto* brush = std::get_if<BrushObject>(found)) {
        context->brushValues = *brush;
        return std::exchange(context->brush, static_cast<HBRUSH>(object));
    }
    if (const auto* font = std::get_if<FontObject>(found)) {
        context->fontValue = font->font;
        return std::exchange(context->font, static_cast<HFONT>(object));
    }
    return nullptr;  // a device context is not an object to select
}

// Stock objects are never deleted; deleting one succeeds and does nothing, as on the platform.
// Device contexts are not objects: they end with ReleaseDC or EndPaint.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    HandleTable& table = handleTable();
    HandleTable::Object* found = table.find(object);
    if (found == nullptr || std::holds_alternative<DeviceContext>(*found)) {
        return FALSE;
    }
    if (table.isStock(object)) {
        return TRUE;
    }
    return table.erase(object) ? TRUE : FALSE;
}
