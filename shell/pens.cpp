// The program-wide pens: created at window creation in the order a program lists them and deleted at
// its destruction. Which pens exist is the program's choice; their colours and widths are fixed here.
#include "shell.h"

HPEN blackPen, redPen, bluePen, greenPen, olivePen, magentaPen, whitePen, thickRedPen, thinGreenPen;

namespace {

struct PenDescription {
    HPEN* handle;
    int width;
    COLORREF color;
};

// Indexed by PenName. Colours are 0x00BBGGRR; width 0 is always one pixel wide.
const PenDescription penDescriptions[] = {
    {&blackPen, 2, 0x000000}, {&redPen, 2, 0x0000FF},      {&bluePen, 2, 0xFF0000},
    {&greenPen, 2, 0x00FF00}, {&olivePen, 2, 0x006464},    {&magentaPen, 2, 0xFF00FF},
    {&whitePen, 2, 0xFFFFFF}, {&thickRedPen, 5, 0x0000FF}, {&thinGreenPen, 0, 0x00FF00},
};

}  // namespace

void createPens(const PenName* order, int count) {
    for (int i = 0; i < count; ++i) {
        const PenDescription& pen = penDescriptions[order[i]];
        *pen.handle = CreatePen(PS_SOLID, pen.width, pen.color);
    }
}

void deletePens(const PenName* order, int count) {
    for (int i = 0; i < count; ++i) {
        HPEN* handle = penDescriptions[order[i]].handle;
        DeleteObject(*handle);
        // A drawing call after destruction then selects nothing rather than a dead handle.
        *handle = NULL;
    }
}
