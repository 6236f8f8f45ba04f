// The handle table and its handle encoding. A handle is the pointer-sized value
//   tag (8 bits) | generation (32 bits) | slot index (24 bits)
// or, where pointers have 32 bits (WebAssembly), tag (4 bits) | generation (8 bits) | slot index (20 bits).
// The tag keeps handles apart from real addresses and from other tables' handles; the generation
// changes each time a slot is reused, so a handle outlives its object as a recognisable stale value
// until its slot has been reused as many times as there are generations. Then the generation starts
// again, as the platform's own handles do: a slot is never given up, so the table holds no more slots
// than the most objects alive at once, however many a program creates and deletes over hours.
#include "gdi/handle_table.h"

#include <cassert>
#include <limits>

namespace modlab::gdi {

namespace {

bool isCountedObject(const HandleTable::Object& object) {
    return !std::holds_alternative<DeviceContext>(object);
}

}  // namespace

HandleLayout HandleLayout::forPointerBytes(std::size_t bytes) {
    assert((bytes == 8 || bytes == 4) && "the handle encoding needs 32- or 64-bit pointers");
    if (bytes == 8) {
        return HandleLayout{0xC6, 56, 24, std::numeric_limits<std::uint32_t>::max()};
    }
    return HandleLayout{0xC, 28, 20, 0xFF};
}

void* HandleTable::encode(std::uint32_t index, std::uint32_t generation) const {
    const std::uint64_t value = (layout_.tagValue << layout_.tagShift) |
                                (std::uint64_t{generation} << layout_.generationShift) | std::uint64_t{index};
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value));
}

void* HandleTable::insert(Object object, bool stock) {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (slots_.size() >= (std::size_t{1} << layout_.generationShift)) {
            return nullptr;
        }
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // 0 marks a slot never handed out; after the largest generation the count starts again at 1.
    slot.generation = slot.generation == layout_.maxGeneration ? 1 : slot.generation + 1;
    slot.live = true;
    slot.stock = stock;
    slot.object = std::move(object);
    if (!stock) {
        ++(isCountedObject(slot.object) ? liveObjects_ : liveDeviceContexts_);
    }
    return encode(index, slot.generation);
}

std::optional<std::uint32_t> HandleTable::liveIndex(const void* handle) const {
    const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    if ((value >> layout_.tagShift) != layout_.tagValue) {
        return std::nullopt;
    }
    const std::uint64_t index = value & ((std::uint64_t{1} << layout_.generationShift) - 1);
    const auto generation =
        static_cast<std::uint32_t>((value >> layout_.generationShift) & layout_.maxGeneration);
    if (index >= slots_.size()) {
        return std::nullopt;
    }
    const Slot& slot = slots_[index];
    if (!slot.live || slot.generation != generation) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(index);
}

HandleTable::Slot* HandleTable::slotOf(const void* handle) {
    const std::optional<std::uint32_t> index = liveIndex(handle);
    return index ? &slots_[*index] : nullptr;
}

HandleTable::Object* HandleTable::find(const void* handle) {
    Slot* slot = slotOf(handle);
    return slot ? &slot->object : nullptr;
}

bool HandleTable::isStock(const void* handle) {
    Slot* slot = slotOf(handle);
    return slot && slot->stock;
}

bool HandleTable::erase(const void* handle) {
    const std::optional<std::uint32_t> index = liveIndex(handle);
    if (!index || slots_[*index].stock) {
        return false;
    }
    Slot* slot = &slots_[*index];
    --(isCountedObject(slot->object) ? liveObjects_ : liveDeviceContexts_);
    slot->live = false;
    slot->object = PenObject{};  // releases a font or a context's font now, not at reuse
    freeSlots_.push_back(*index);
    return true;
}

HandleTable& handleTable() {
    static HandleTable table;
    return table;
}

}  // namespace modlab::gdi
