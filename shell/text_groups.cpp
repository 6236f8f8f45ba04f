// Text groups (text_groups.h) as private comments among the drawing calls (GdiComment): the bytes
// "MLTG", a kind ('G' a group begins, 'L' a group read last begins, 'E' the group ends) and the name.
// They draw nothing; Windows keeps such a comment only in a metafile.
#include <algorithm>
#include <cstring>

#include "text_groups.h"

static void writeGroupComment(HDC hdc, char kind, const char* name) {
    BYTE comment[4 + 1 + 250];
    std::memcpy(comment, "MLTG", 4);
    comment[4] = static_cast<BYTE>(kind);
    const std::size_t length = std::min(std::strlen(name), sizeof comment - 5);
    std::memcpy(comment + 5, name, length);
    GdiComment(hdc, static_cast<UINT>(5 + length), comment);
}

void beginTextGroup(HDC hdc, const char* name) {
    writeGroupComment(hdc, 'G', name);
}

void beginTextGroupReadLast(HDC hdc, const char* name) {
    writeGroupComment(hdc, 'L', name);
}

void endTextGroup(HDC hdc) {
    writeGroupComment(hdc, 'E', "");
}
