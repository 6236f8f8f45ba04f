// The Win32 text calls: alignment, colour, TextOutA and GetTextMetricsA. They place the text from the
// alignment and the selected font's metrics and hand it to the font; text ignores the raster mode.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <utility>

#include "gdi/device_context.h"

using namespace modlab::gdi;

namespace {

// The platform's failure values of SetTextAlign and SetTextColor.
constexpr UINT alignFailed = 0xFFFFFFFF;
constexpr COLORREF colorInvalid = 0xFFFFFFFF;

int saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr) {
        return alignFailed;
    }
    return std::exchange(context->textAlign, align);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr) {
        return colorInvalid;
    }
    return std::exchange(context->textColor, color & 0x00FFFFFF);
}

// The length counts bytes of UTF-8, as on Windows with the UTF-8 code page; a character cut off by the
// count is malformed and shows as the default glyph. A negative length fails and draws nothing (the safe
// reading of a caller's mistake); so does a null string with a positive length. With TA_UPDATECP the current
// position is the reference point and moves past the text.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr || length < 0 || (text == nullptr && length > 0)) {
        return FALSE;
    }
    if (length == 0) {
        return TRUE;
    }
    const std::string_view string(text, static_cast<std::size_t>(length));
    const auto font = resolveFont(context->fontValue);
    const FontMetrics& metrics = font->metrics();
    const std::int64_t width = font->textWidth(string);
    const UINT align = context->textAlign;
    const bool updatePosition = (align & TA_UPDATECP) != 0;
    if (updatePosition) {
        x = context->position.x;
        y = context->position.y;
    }

    std::int64_t left = x;
    if ((align & TA_CENTER) == TA_CENTER) {
        left = x - width / 2;
    } else if ((align & TA_RIGHT) != 0) {
        left = x - width;
    }
    std::int64_t top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top = std::int64_t{y} - metrics.ascent;
    } else if ((align & TA_BOTTOM) != 0) {
        top = std::int64_t{y} - metrics.height;
    }

    // Text wholly off the surface is skipped; text that reaches it has a left edge that fits an int.
    Surface& surface = *context->target;
    if (left < surface.width() && left + width > 0 && top < surface.height() && top + metrics.height > 0) {
        const VisibleTexts::DrawingGroup group(surface.texts(), context->textGroup);
        font->drawText(surface, static_cast<int>(left), static_cast<int>(top), string, context->textColor,
                       context->backgroundColor);
    }

    if (updatePosition) {
        if ((align & TA_CENTER) != TA_CENTER) {
            context->position.x = saturate((align & TA_RIGHT) != 0 ? x - width : x + width);
        }
    }
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
    const DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr || metrics == nullptr) {
        return FALSE;
    }
    const FontMetrics& font = resolveFont(context->fontValue)->metrics();
    *metrics = TEXTMETRICA{};
    metrics->tmHeight = font.height;
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    metrics->tmInternalLeading = font.internalLeading;
    metrics->tmExternalLeading = font.externalLeading;
    metrics->tmAveCharWidth = font.aveCharWidth;
    metrics->tmMaxCharWidth = font.maxCharWidth;
    metrics->tmWeight = font.weight;
    metrics->tmOverhang = 0;
    metrics->tmDigitizedAspectX = 96;  // a 96 dpi screen
    metrics->tmDigitizedAspectY = 96;
    // The single-byte range from the space to the last byte, as a font of the UTF-8 code page reports it;
    // characters no face holds show as the default one.
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = 0;
    metrics->tmUnderlined = 0;
    metrics->tmStruckOut = 0;
    // The faces are proportional (this bit set means variable pitch), scalable TrueType, sans serif.
    constexpr BYTE variablePitch = 0x01, vector = 0x02, trueType = 0x04, swissFamily = 0x20;
    metrics->tmPitchAndFamily = variablePitch | vector | trueType | swissFamily;
    metrics->tmCharSet = ANSI_CHARSET;
    return TRUE;
}
