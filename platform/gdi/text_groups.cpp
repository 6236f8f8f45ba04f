// GdiComment, a comment among the drawing calls. The one kind this layer reads is a program's text group:
// the bytes "MLTG", then 'G' (the texts drawn next belong to the group the rest of the bytes name, in
// UTF-8), 'L' (the same for a group read after everything else) or 'E' (the group ends). Groups
// do not nest: a group begun inside another ends it. Any other comment changes nothing, as on a screen's
// device context on Windows, which keeps comments only in a metafile.
#include <cstring>
#include <string>

#include "gdi/device_context.h"

using namespace modlab::gdi;

BOOL WINAPI GdiComment(HDC hdc, UINT size, const BYTE* data) {
    DeviceContext* context = findDeviceContext(hdc);
    if (context == nullptr || (data == nullptr && size > 0)) {
        return FALSE;
    }
    constexpr char identifier[] = "MLTG";
    constexpr UINT kindAt = sizeof identifier - 1;
    if (size <= kindAt || std::memcmp(data, identifier, kindAt) != 0) {
        return TRUE;
    }
    const std::string name(reinterpret_cast<const char*>(data) + kindAt + 1, size - kindAt - 1);
    switch (data[kindAt]) {
        case 'G':
        case 'L':
            context->textGroup = name.empty() ? TextGroup{} : TextGroup{name, data[kindAt] == 'L'};
            break;
        case 'E':
            context->textGroup = {};
            break;
        default:
            break;
    }
    return TRUE;
}
