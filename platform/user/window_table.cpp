// The table of window classes and live windows: registration, handle lookup and handle issue. It does
// not send messages or talk to the backend.
#include <algorithm>
#include <cctype>

#include "backend_slot.h"
#include "window.h"

namespace modlab::user {

namespace {

// Class names compare without regard to case, as on the platform.
std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::uintptr_t handleValue(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

}  // namespace

WindowTable& windowTable() {
    backendSlot();  // constructed first, destroyed last
    static WindowTable table;
    return table;
}

// Returns 0 for an empty name or one that differs from a known name only in case. Atoms run up
// from 0xC000, and 0xFFFF is never issued.
ATOM WindowTable::registerClass(WindowClass windowClass) {
    std::string key = lowerCase(windowClass.name);
    if (key.empty() || classes_.count(key) != 0 || nextAtom_ == 0xFFFF) {
        return 0;
    }
    windowClass.atom = nextAtom_++;
    // Windows keep raw pointers to their class. Entries are never erased here, so such a pointer
    // lasts as long as the table.
    classes_[key] = std::make_unique<WindowClass>(std::move(windowClass));
    return classes_[key]->atom;
}

const WindowClass* WindowTable::findClass(LPCSTR nameOrAtom) const {
    if (nameOrAtom == nullptr) {
        return nullptr;
    }
    // An atom travels in the pointer's own value. The map is keyed by name, so finding 0xC001
    // takes a scan.
    if (IS_INTRESOURCE(nameOrAtom)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom));
        for (const auto& [key, windowClass] : classes_) {
            if (windowClass->atom == atom) {
                return windowClass.get();
            }
        }
        return nullptr;
    }
    auto found = classes_.find(lowerCase(nameOrAtom));
    return found == classes_.end() ? nullptr : found->second.get();
}

Window* WindowTable::find(HWND hwnd) const {
    auto found = windows_.find(handleValue(hwnd));
    return found == windows_.end() ? nullptr : found->second.get();
}

// Null is refused up front because child windows have no native window, and the first of them
// would match.
Window* WindowTable::findByNative(const NativeWindow* native) const {
    if (native == nullptr) {
        return nullptr;
    }
    for (const auto& [value, window] : windows_) {
        if (window->native.get() == native) {
            return window.get();
        }
    }
    return nullptr;
}

// Only the unique_ptr moves, so the returned reference holds until remove() erases the entry.
Window& WindowTable::add(std::unique_ptr<Window> window) {
    std::uintptr_t value = nextHandle_++;
    window->handle = reinterpret_cast<HWND>(value);
    return *(windows_[value] = std::move(window));
}

// Erasing destroys the Window along with its surface and native window. Open device contexts are
// not touched here; destroyWindow releases them first.
void WindowTable::remove(HWND hwnd) {
    if (focus == hwnd) {
        focus = nullptr;
    }
    windows_.erase(handleValue(hwnd));
}

std::vector<Window*> WindowTable::windows() const {
    std::vector<Window*> result;
    for (const auto& [value, window] : windows_) {
        result.push_back(window.get());
    }
    return result;
}

std::vector<Window*> WindowTable::children(HWND parent) const {
    std::vector<Window*> result;
    for (const auto& [value, window] : windows_) {
        // Top-level windows have a null parent, so without the second test a null argument would
        // return all of them.
        if (window->parent == parent && parent != nullptr) {
            result.push_back(window.get());
        }
    }
    return result;
}

}  // namespace modlab::user
