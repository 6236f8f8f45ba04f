// The handle table: every pen, brush, font and device context, addressed by opaque handles that encode
// a slot index and a generation. A deleted, stale or forged handle is recognised and never dereferenced.
// It stores and counts objects; it knows nothing of drawing or of the Win32 calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/gdi_objects.h"

namespace modlab::gdi {

// How a handle's bits hold a slot index and a generation: chosen by the width of a pointer, so that a
// handle fits the pointer-sized Win32 handle types.
struct HandleLayout {
    std::uint64_t tagValue;  // keeps handles apart from real addresses and from other tables' handles
    int tagShift;
    int generationShift;  // the slot index lies in the bits below
    std::uint32_t maxGeneration;

    static HandleLayout forPointerBytes(std::size_t bytes);
};

class HandleTable {
  public:
    using Object = std::variant<PenObject, BrushObject, FontObject, DeviceContext>;

    explicit HandleTable(HandleLayout layout = HandleLayout::forPointerBytes(sizeof(void*)))
        : layout_(layout) {}

    // Stores the object and returns its new handle; nullptr when the table is full.
    // Stock objects are never counted as live and cannot be erased.
    void* insert(Object object, bool stock = false);
    // The object behind a handle; nullptr for anything that is not a live handle of this table.
    Object* find(const void* handle);
    template <typename T>
    T* findAs(const void* handle) {
        Object* object = find(handle);
        return object ? std::get_if<T>(object) : nullptr;
    }
    bool isStock(const void* handle);
    // Removes a live, non-stock object; false for anything else.
    bool erase(const void* handle);

    // Live non-stock pens, brushes and fonts.
    std::size_t liveObjects() const { return liveObjects_; }
    std::size_t liveDeviceContexts() const { return liveDeviceContexts_; }
    // The slots the table holds, live or free: as many as the most objects alive at once.
    std::size_t slots() const { return slots_.size(); }

  private:
    struct Slot {
        std::uint32_t generation = 0;  // 0: never handed out
        bool live = false;
        bool stock = false;
        Object object;
    };
    std::optional<std::uint32_t> liveIndex(const void* handle) const;
    Slot* slotOf(const void* handle);
    void* encode(std::uint32_t index, std::uint32_t generation) const;

    HandleLayout layout_;

    std::deque<Slot> slots_;  // a deque keeps objects in place while the table grows
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    std::size_t liveDeviceContexts_ = 0;
};

// The one table of the process.
HandleTable& handleTable();

}  // namespace modlab::gdi
