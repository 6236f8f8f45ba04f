// Pixel searches shared by the tests of both builds (see picture_search.h).
#include "picture_search.h"

#include <algorithm>

namespace amtest {

namespace {

// Visits the columns from `first` toward `last` (exclusive) and returns the first holding the colour.
int firstColumnOf(const Surface& picture, Color color, int first, int last, int step, int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, picture.height());
    for (int x = first; x != last; x += step) {
        if (x < 0 || x >= picture.width()) {
            continue;
        }
        for (int y = top; y < bottom; ++y) {
            if (picture.pixel(x, y) == color) {
                return x;
            }
        }
    }
    return -1;
}

}  // namespace

int rightmostColumnOf(const Surface& picture, Color color, int left, int right, int top, int bottom) {
    return firstColumnOf(picture, color, right - 1, left - 1, -1, top, bottom);
}

int leftmostColumnOf(const Surface& picture, Color color, int left, int right, int top, int bottom) {
    return firstColumnOf(picture, color, left, right, 1, top, bottom);
}

}  // namespace amtest
