// The GIF writer: changed rectangles, colour tables (exact up to 255 colours, otherwise the most frequent
// colours with every other mapped to its nearest), LZW compression in 255-byte sub-blocks.
#include "gif_writer.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <unordered_map>

namespace modlab::capture {

namespace {

using gdi::Color;

// The dictionary restarts when the next free code reaches this value, so 4095 is the highest code
// handed out.
constexpr int largestCode = 4096;  // LZW codes are at most 12 bits wide
constexpr int mostColours = 256;

// Appends 16 bits, low byte first, as GIF stores its numbers. Higher bits are dropped, so a size
// or position multiplied by the scale must not exceed 65535. For example, 984 (0x03D8) becomes D8
// 03.
void putWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Variable-width LZW as GIF uses it, written as data sub-blocks ending in an empty block.
class LzwEncoder {
  public:
    // Appends straight to `out`, which must outlive the encoder and receive nothing else until
    // finish() has run. The sequence is one constructor, add() for every pixel in row order, then
    // one finish().
    LzwEncoder(int minimumCodeSize, std::vector<std::uint8_t>& out)
        : minimumCodeSize_(minimumCodeSize), clearCode_(1 << minimumCodeSize), out_(out) {
        out_.push_back(static_cast<std::uint8_t>(minimumCodeSize));
        restart();
    }

    // Extends the current run by one pixel. While the run plus the pixel is in the dictionary
    // nothing is written; otherwise the code of the run goes out, the longer run gets the next
    // code, and the pixel starts a new run.
    void add(std::uint8_t index) {
        if (prefix_ < 0) {
            prefix_ = index;
            return;
        }
        // A run is identified by the code of its beginning and its last index: 12 bits and 8 bits,
        // so a key has at most 20 bits and cannot equal the empty marker.
        const std::uint32_t key = static_cast<std::uint32_t>(prefix_) << 8 | index;
        // Multiplicative hashing: the product wraps at 32 bits and its top 13 bits choose the
        // slot. Collisions move on to the next slot, wrapping at the end. The search ends because
        // fewer than 4096 of the 8192 slots are filled before a restart.
        std::size_t slot = (key * 2654435761u) >> (32 - tableBits);
        while (keys_[slot] != emptySlot) {
            if (keys_[slot] == key) {
                prefix_ = codes_[slot];
                return;
            }
            slot = (slot + 1) & (tableSize - 1);
        }
        emit(prefix_);
        prefix_ = index;
        // The search stopped at a free slot, which is exactly where a later lookup of this key
        // will arrive.
        keys_[slot] = key;
        codes_[slot] = static_cast<std::uint16_t>(nextCode_++);
        // The comparison is "greater", not "equal", because a decoder learns each entry one code
        // later than the encoder. With a minimum size of 2, codes start at 6 and 3 bits wide;
        // assigning 6 and 7 brings nextCode_ to 8 and keeps 3 bits, and assigning 8 makes it 9 and
        // widens to 4, just before code 8 can be written.
        if (nextCode_ > (1 << codeSize_) && codeSize_ < 12) {
            ++codeSize_;
        }
        if (nextCode_ == largestCode) {
            // The clear code must go out before the restart, while the width is still the one the
            // decoder expects. The pending run survives the restart because it is a single pixel
            // at this point, and single-pixel codes exist in a fresh dictionary.
            emit(clearCode_);
            restart();
        }
    }

    // Writes the run still open, then pads the last partial byte with zero bits. Without the
    // flush, up to 254 bytes waiting in the block would be lost; the zero length byte after it
    // tells the reader that the image data is over.
    void finish() {
        if (prefix_ >= 0) {
            emit(prefix_);
        }
        emit(clearCode_ + 1);  // the end code
        if (bitCount_ > 0) {
            putByte(static_cast<std::uint8_t>(bits_ & 0xFF));
        }
        flushBlock();
        out_.push_back(0);
    }

  private:
    static constexpr int tableBits = 13;
    static constexpr std::size_t tableSize = std::size_t{1} << tableBits;
    static constexpr std::uint32_t emptySlot = 0xFFFFFFFF;

    // Starts a fresh dictionary: the first code of every run is a clear code.
    void restart() {
        std::fill(keys_.begin(), keys_.end(), emptySlot);
        codeSize_ = minimumCodeSize_ + 1;
        // The codes below the clear code stand for single pixels, and the clear and end codes take
        // the next two, so a minimum size of 8 gives 256, 257 and a first free code of 258.
        nextCode_ = clearCode_ + 2;
        // Only the first call writes the clear code here, after the width is set; later restarts
        // have already had theirs written by add() at the old width.
        if (!started_) {
            started_ = true;
            emit(clearCode_);
        }
    }
    // Packs codes low bits first. At most 7 bits are left over from the previous call and a code
    // adds at most 12, so 19 bits are the most that the 32-bit buffer holds.
    void emit(int code) {
        bits_ |= static_cast<std::uint32_t>(code) << bitCount_;
        bitCount_ += codeSize_;
        while (bitCount_ >= 8) {
            putByte(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            bitCount_ -= 8;
        }
    }
    void putByte(std::uint8_t byte) {
        // The length of a sub-block is one byte, so a block is sent as soon as it holds 255 bytes.
        block_[blockLength_++] = byte;
        if (blockLength_ == 255) {
            flushBlock();
        }
    }
    void flushBlock() {
        // An empty block is skipped because a zero length would end the image data early.
        if (blockLength_ > 0) {
            out_.push_back(static_cast<std::uint8_t>(blockLength_));
            out_.insert(out_.end(), block_, block_ + blockLength_);
            blockLength_ = 0;
        }
    }

    int minimumCodeSize_;
    int clearCode_;
    int codeSize_ = 0;
    int nextCode_ = 0;
    // The code of the run read so far but not yet written; -1 until the first pixel arrives.
    int prefix_ = -1;
    bool started_ = false;
    std::vector<std::uint32_t> keys_ = std::vector<std::uint32_t>(tableSize, emptySlot);
    std::vector<std::uint16_t> codes_ = std::vector<std::uint16_t>(tableSize, 0);
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::uint8_t block_[255] = {};
    int blockLength_ = 0;
    std::vector<std::uint8_t>& out_;
};

// The colour table of one image and the table index of every colour in it.
class ColourTable {
  public:
    // `counts` holds every colour to be coded and how often it occurs; `room` is the number of entries
    // available. With more colours than room, the most frequent are kept (the lower colour value first
    // where counts tie) and every other colour takes its nearest kept colour.
    ColourTable(const std::unordered_map<Color, long>& counts, int room) {
        std::vector<std::pair<Color, long>> byCount(counts.begin(), counts.end());
        // Sorting with a full tie-break removes the map's unspecified order, so the same picture
        // gives the same table and the same bytes.
        std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        const std::size_t kept = std::min(byCount.size(), static_cast<std::size_t>(room));
        for (std::size_t i = 0; i < kept; ++i) {
            index_[byCount[i].first] = static_cast<std::uint8_t>(colours_.size());
            colours_.push_back(byCount[i].first);
        }
        // Runs after all kept colours are in the table, as nearest() searches that table. With 300
        // colours and room for 255, the 45 rarest are mapped here and add no entries.
        for (std::size_t i = kept; i < byCount.size(); ++i) {
            index_[byCount[i].first] = nearest(byCount[i].first);
        }
    }

    int size() const { return static_cast<int>(colours_.size()); }
    const std::vector<Color>& colours() const { return colours_; }
    // The colour must have been among the counted ones; at() throws for any other.
    std::uint8_t indexOf(Color colour) const { return index_.at(colour); }

  private:
    // The smallest sum of squared differences over the three 8-bit channels wins. On a tie the
    // earlier entry stays, which is the more frequent colour: from (10, 0, 0), the entries (12, 0,
    // 0) and (8, 0, 0) are both at distance 4, and the first in the table is taken.
    std::uint8_t nearest(Color colour) const {
        const auto channel = [](Color c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        long best = -1;
        std::uint8_t bestIndex = 0;
        for (std::size_t i = 0; i < colours_.size(); ++i) {
            long distance = 0;
            for (int shift : {0, 8, 16}) {
                const long d = channel(colour, shift) - channel(colours_[i], shift);
                distance += d * d;
            }
            if (best < 0 || distance < best) {
                best = distance;
                bestIndex = static_cast<std::uint8_t>(i);
            }
        }
        return bestIndex;
    }

    std::vector<Color> colours_;
    std::unordered_map<Color, std::uint8_t> index_;
};

}  // namespace

// Writes the signature, the size after scaling and the loop extension straight away. The file
// stays owned by the caller, who closes it after finish().
GifWriter::GifWriter(std::FILE* file, int width, int height, int scale)
    : file_(file), width_(width), height_(height), scale_(scale) {
    std::vector<std::uint8_t> header{'G', 'I', 'F', '8', '9', 'a'};
    putWord(header, width_ * scale_);
    putWord(header, height_ * scale_);
    header.insert(header.end(), {0x00, 0x00, 0x00});  // no global colour table
    // Loop for ever (the application extension that browsers and slide software read).
    header.insert(header.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                 0x03, 0x01, 0x00, 0x00, 0x00});
    put(header);
}

// The smallest rectangle holding every pixel that differs from the previous frame, or one of width
// 0 when none does. Both frames must have the writer's size. Differences at (10, 5) and (40, 7)
// give left 10, top 5, width 31 and height 3.
GifWriter::Rectangle GifWriter::changedArea(const gdi::Surface& frame) const {
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(Color);
    int top = -1, bottom = -1, left = width_, right = -1;
    for (int y = 0; y < height_; ++y) {
        const Color* now = &frame.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
        const Color* before =
            &previous_.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
        // Whole rows are compared first, so that unchanged ones cost no pixel loop.
        if (std::memcmp(now, before, rowBytes) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        int first = 0;
        // Neither this loop nor the one from the right needs a bounds check: the row is known to
        // differ, so both stop at a differing pixel.
        while (now[first] == before[first]) {
            ++first;
        }
        int last = width_ - 1;
        while (now[last] == before[last]) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0) {
        return Rectangle{};
    }
    return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

void GifWriter::addFrame(const gdi::Surface& frame, int delayCentiseconds) {
    if (frame.width() != width_ || frame.height() != height_) {
        fail(EINVAL);
        return;
    }
    if (!havePrevious_) {
        encodePending(frame, Rectangle{0, 0, width_, height_}, false);
        previous_ = frame;
        havePrevious_ = true;
    } else if (const Rectangle area = changedArea(frame); area.width > 0) {
        writePending();
        encodePending(frame, area, true);
        previous_ = frame;
    } else {
        holdFrame(delayCentiseconds);
        return;
    }
    pendingDelay_ += delayCentiseconds;
}

void GifWriter::holdFrame(int delayCentiseconds) {
    assert(havePrevious_ && "holdFrame lengthens the frame before: add a frame first");
    // A delay is 16 bits of hundredths; a still stretch longer than that goes on in an empty frame.
    if (pendingDelay_ + delayCentiseconds > 0xFFFF) {
        writePending();
        encodePending(previous_, Rectangle{0, 0, 1, 1}, true);
    }
    pendingDelay_ += delayCentiseconds;
}

void GifWriter::encodePending(const gdi::Surface& frame, Rectangle area, bool transparentWhereUnchanged) {
    const auto changed = [&](int x, int y) {
        return !transparentWhereUnchanged || frame.pixel(x, y) != previous_.pixel(x, y);
    };
    // Counts just the pixels that will be drawn, so that unchanged ones take no place in the
    // colour table. The map stays empty for the one-pixel frame of a long still stretch.
    std::unordered_map<Color, long> counts;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (changed(x, y)) {
                ++counts[frame.pixel(x, y)];
            }
        }
    }
    // One of the 256 entries is set aside for transparency when it is used; its index is the first
    // after the real colours.
    const ColourTable table(counts, transparentWhereUnchanged ? mostColours - 1 : mostColours);
    const int transparentIndex = table.size();
    const int entries = table.size() + (transparentWhereUnchanged ? 1 : 0);
    int tableBits = 1;
    // A GIF colour table has a power of two entries and at least two. Five entries need 3 bits and
    // so a table of 8; the unused places are filled with black below.
    while ((1 << tableBits) < entries) {
        ++tableBits;
    }

    pending_.clear();
    pending_.push_back(0x2C);  // image descriptor
    putWord(pending_, area.left * scale_);
    putWord(pending_, area.top * scale_);
    putWord(pending_, area.width * scale_);
    putWord(pending_, area.height * scale_);
    // The top bit announces a colour table for this image, and the low three bits hold its size as
    // the exponent less one: 7 stands for 256 entries.
    pending_.push_back(static_cast<std::uint8_t>(0x80 | (tableBits - 1)));  // local colour table
    for (int i = 0; i < (1 << tableBits); ++i) {
        const Color colour = i < table.size() ? table.colours()[static_cast<std::size_t>(i)] : 0;
        pending_.insert(pending_.end(), {static_cast<std::uint8_t>(colour & 0xFF),
                                         static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                                         static_cast<std::uint8_t>((colour >> 16) & 0xFF)});
    }

    // GIF allows no minimum code size below 2, even for a table of two colours. The encoder
    // appends behind the descriptor and table already in pending_.
    LzwEncoder encoder(std::max(tableBits, 2), pending_);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(area.width));
    for (int y = area.top; y < area.top + area.height; ++y) {
        Color lastColour = 0;
        // Neighbouring pixels often share a colour, so the last index is remembered to spare a map
        // lookup per pixel. It starts afresh on each row.
        std::uint8_t lastIndex = 0;
        bool haveLast = false;
        for (int x = area.left; x < area.left + area.width; ++x) {
            // Stands for pixels that show the picture underneath. In an opaque frame every pixel
            // counts as changed, so this value is replaced below.
            std::uint8_t index = static_cast<std::uint8_t>(transparentIndex);
            if (changed(x, y)) {
                const Color colour = frame.pixel(x, y);
                if (!haveLast || colour != lastColour) {
                    lastColour = colour;
                    lastIndex = table.indexOf(colour);
                    haveLast = true;
                }
                index = lastIndex;
            }
            row[static_cast<std::size_t>(x - area.left)] = index;
        }
        // Enlarges during encoding: each index is repeated `scale_` times and each row as often,
        // without building a larger picture. With scale 2, the row 5 7 is added as 5 5 7 7, twice.
        for (int copy = 0; copy < scale_; ++copy) {
            for (std::uint8_t index : row) {
                for (int repeat = 0; repeat < scale_; ++repeat) {
                    encoder.add(index);
                }
            }
        }
    }
    encoder.finish();
    pendingTransparent_ = transparentWhereUnchanged;
    pendingTransparentIndex_ = transparentIndex;
    // The delay belongs to the image just encoded; addFrame() adds its first share after this
    // returns.
    pendingDelay_ = 0;
}

// Puts the control block before the held image, since it applies to the image that follows it.
// Nothing happens when no image is held, as when finish() is called without any frame.
void GifWriter::writePending() {
    if (pending_.empty()) {
        return;
    }
    // Graphic control extension: keep the picture underneath (disposal 1), the delay, transparency.
    std::vector<std::uint8_t> control{0x21, 0xF9, 0x04,
                                      static_cast<std::uint8_t>(0x04 | (pendingTransparent_ ? 0x01 : 0x00))};
    putWord(control, static_cast<int>(pendingDelay_));
    control.push_back(static_cast<std::uint8_t>(pendingTransparent_ ? pendingTransparentIndex_ : 0));
    control.push_back(0x00);
    put(control);
    put(pending_);
    pending_.clear();
    ++framesWritten_;
}

bool GifWriter::finish() {
    writePending();
    put({0x3B});
    if (error_ != 0) {
        errno = error_;
    }
    return error_ == 0;
}

void GifWriter::put(const std::vector<std::uint8_t>& bytes) {
    if (error_ == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        fail(errno != 0 ? errno : EIO);
    }
}

void GifWriter::fail(int error) {
    if (error_ == 0) {
        error_ = error;
    }
}

}  // namespace modlab::capture
