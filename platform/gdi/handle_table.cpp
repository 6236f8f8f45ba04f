// The handle table and its handle encoding. A handle is the pointer-sized value
//   tag (8 bits) | generation (32 bits) | slot index (24 bits)
// or, where pointers have 32 bits (WebAssembly), tag (4 bits) | generation (8 bits) | slot index (20 bits).
// The tag keeps handles apart from real addresses and from other tables' handles; the generation
// changes each time a slot is reused, so a handle outlives its object only as a recognisable stale value.
#include "gdi/handle_table.h"

#include <limits>

namespace modlab::gdi {

namespace {

static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "handle encoding needs 32- or 64-bit pointers");
constexpr bool widePointers = sizeof(void*) == 8;

constexpr std::uint64_t tagValue = widePointers ? 0xC6 : 0xC;
constexpr int tagShift = widePointers ? 56 : 28;
constexpr int generationShift = widePointers ? 24 : 20;
constexpr std::uint32_t maxGeneration = widePointers ? std::numeric_limits<std::uint32_t>::max() : 0xFF;
constexpr std::uint64_t indexMask = (std::uint64_t{1} << generationShift) - 1;
constexpr std::size_t maxSlots = indexMask + 1;

void* encode(std::uint32_t index, std::uint32_t generation) {
    const std::uint64_t value =
        (tagValue << tagShift) | (std::uint64_t{generation} << generationShift) | std::uint64_t{index};
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value));
}

bool isCountedObject(const HandleTable::Object& object) {
    return !std::holds_alternative<DeviceContext>(object);
}

}  // namespace

void* HandleTable::insert(Object object, bool stock) {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (slots_.size() >= maxSlots) {
            return nullptr;
        }
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    ++slot.generation;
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
    if ((value >> tagShift) != tagValue) {
        return std::nullopt;
    }
    const std::uint64_t index = value & indexMask;
    const auto generation = static_cast<std::uint32_t>((value >> generationShift) & maxGeneration);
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
    // A slot whose generation is exhausted is retired, so that no handle value is ever handed out twice.
    if (slot->generation != maxGeneration) {
        freeSlots_.push_back(*index);
    }
    return true;
}

HandleTable& handleTable() {
    static HandleTable table;
    return table;
}

}  // namespace modlab::gdi
