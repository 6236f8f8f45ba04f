// What the fuzz targets share: reading a fuzzer's byte string as a sequence of small decisions, and
// failing a check so that libFuzzer (or the replay driver) records the input. Once the bytes run out
// every read gives the smallest value, so any input decodes to a finite sequence of calls. The targets
// read one argument per statement, never two within one call's arguments: a compiler may evaluate those in
// any order, and a saved input must decode to the same calls whichever compiler replays it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace modlab::fuzz {

// A broken invariant: says which and aborts, which both libFuzzer and the replay driver report as a crash
// together with the input that caused it.
#define FUZZ_CHECK(condition, what)                                                                 \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "fuzz check failed: %s (%s, %s:%d)\n", what, #condition, __FILE__, \
                         __LINE__);                                                                 \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return offset_ >= size_; }
    std::size_t remaining() const { return empty() ? 0 : size_ - offset_; }

    std::uint8_t byte() { return empty() ? 0 : data_[offset_++]; }
    bool flag() { return (byte() & 1) != 0; }

    // Little-endian unsigned value of `bytes` bytes (at most 8).
    std::uint64_t bits(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= std::uint64_t{byte()} << (8 * i);
        }
        return value;
    }
    std::int32_t anyInt() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits(4))); }

    // A value in [low, high], both inclusive; low when the bytes have run out.
    std::int64_t inRange(std::int64_t low, std::int64_t high) {
        const std::uint64_t span = static_cast<std::uint64_t>(high - low);
        const int bytes = span <= 0xFF ? 1 : span <= 0xFFFF ? 2 : span <= 0xFFFFFFFF ? 4 : 8;
        const std::uint64_t raw = bits(bytes);
        return low + static_cast<std::int64_t>(span == UINT64_MAX ? raw : raw % (span + 1));
    }
    // One of `count` choices, 0 .. count - 1.
    std::size_t choice(std::size_t count) { return static_cast<std::size_t>(inRange(0, count - 1)); }

    // An int that is often one of the values that break arithmetic: the extremes, zero, one off them.
    std::int32_t edgyInt() {
        static constexpr std::int32_t edges[] = {
            0,     1,      -1,    INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1,
            32767, -32768, 65535, 16384,     -16384,    4096,          4095};
        switch (byte() % 4) {
            case 0:
                return edges[choice(sizeof edges / sizeof edges[0])];
            case 1:
                return anyInt();
            default:
                return static_cast<std::int32_t>(inRange(-64, 4160));  // around and on a surface
        }
    }

    // Up to `maxLength` bytes as they come.
    std::string bytes(std::size_t maxLength) {
        const std::size_t wanted = choice(maxLength + 1);  // read first: it takes bytes of its own
        const std::size_t length = std::min(wanted, remaining());
        std::string text(reinterpret_cast<const char*>(data_ + offset_), length);
        offset_ += length;
        return text;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

}  // namespace modlab::fuzz
