// The canvas on our GDI: a surface with a device context on it.
#include "gdi/gdi.h"
#include "reference_canvas.h"

namespace modlab::wine_reference {

struct Canvas::State {
    gdi::Surface surface{canvasWidth, canvasHeight};
    HDC hdc = gdi::createDeviceContext(surface);
};

Canvas::Canvas() : state_(std::make_unique<State>()) {}
Canvas::~Canvas() {
    gdi::deleteDeviceContext(state_->hdc);
}

HDC Canvas::hdc() const {
    return state_->hdc;
}
void Canvas::fill(COLORREF colour) {
    state_->surface.fill(colour);
}
std::vector<COLORREF> Canvas::pixels() const {
    return state_->surface.pixels();
}

}  // namespace modlab::wine_reference
