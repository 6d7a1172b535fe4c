#include "platform/gif/lzw.h"

#include <algorithm>

#include "platform/gif/median_cut.h"

namespace gif {

namespace {

constexpr int kMostCodes = 4096;
// A full table is kept while it packs the pixels about as well as it did
// while it filled: over each stretch of this many pixels, at most this many
// quarters of the filling's bits a pixel. Past that the content has moved
// on, and the table starts afresh.
constexpr size_t kFullTableStretch = 512;
constexpr size_t kFullTableQuarters = 5;

// Twice the codes a table holds, so probes stay short.
constexpr size_t kSlots = 8192;

size_t SlotOf(uint32_t key) { return size_t((key * 2654435761u) >> 19) & (kSlots - 1); }

// Packs codes least significant bit first into sub-blocks.
class BlockWriter {
public:
    explicit BlockWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(int code, int width) {
        total_ += size_t(width);
        bits_ |= uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            Byte(uint8_t(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void Finish() {
        if (count_ > 0) Byte(uint8_t(bits_));
        if (used_ > 0) Flush();
        out_.push_back(0);
    }
    size_t Bits() const { return total_; }

private:
    void Byte(uint8_t b) {
        block_[used_++] = b;
        if (used_ == 255) Flush();
    }
    void Flush() {
        out_.push_back(uint8_t(used_));
        out_.insert(out_.end(), block_, block_ + used_);
        used_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint32_t bits_ = 0;
    int count_ = 0;
    uint8_t block_[255] = {};
    int used_ = 0;
    size_t total_ = 0;
};

// How much further from its true colour than its nearest entry the index
// leaves the pixel, plus one (what the viewer shows already wins a tie);
// -1 when the pixel may not take it.
int Cost(const Latitude& l, size_t pixel, uint8_t index) {
    const int own = l.own[pixel];
    if (index == l.keepEntry) return l.kept[pixel] < 0 ? -1 : std::max(0, l.kept[pixel] - own);
    const int d = ColourDistance(l.wanted[pixel], l.colours[index]);
    if (d <= own) return 1;
    return own > 0 && d <= l.near ? d - own + 1 : -1;
}

}  // namespace

void LzwEncoder::Encode(const uint8_t* indices, uint8_t* taken, size_t count, int minCodeSize,
                        const Latitude* latitude, std::vector<uint8_t>& out) {
    minCodeSize = std::clamp(minCodeSize, 2, 8);
    out.push_back(uint8_t(minCodeSize));
    const int clear = 1 << minCodeSize, end = clear + 1;
    keys_.assign(kSlots, 0);
    codes_.resize(kSlots);
    firstChild_.assign(kMostCodes, -1);
    nextSibling_.resize(kMostCodes);
    last_.resize(kMostCodes);
    BlockWriter writer(out);
    int width = minCodeSize + 1, next = end + 1;
    writer.Put(clear, width);
    if (count == 0) {
        writer.Put(end, width);
        writer.Finish();
        return;
    }
    const uint8_t mask = uint8_t((1 << minCodeSize) - 1);
    int current = indices[0] & mask;
    // Where the table last started (pixel, bits), and once it is full, where
    // the stretch being judged started.
    size_t startPixel = 0, startBits = writer.Bits(), stretchPixel = 0, stretchBits = 0;
    for (size_t i = 1; i < count; ++i) {
        const uint8_t index = indices[i] & mask;
        const uint32_t key = (uint32_t(current) << 8 | index) + 1;
        size_t slot = SlotOf(key);
        while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & (kSlots - 1);
        // The pixel's own index is the best it can take.
        if (keys_[slot] == key) {
            current = codes_[slot];
            continue;
        }
        if (latitude && taken) {
            // Else the longer string that leaves the pixel nearest its colour.
            int best = -1, bestCost = 1 << 30;
            for (int child = firstChild_[size_t(current)]; child >= 0; child = nextSibling_[size_t(child)]) {
                const int c = Cost(*latitude, i, last_[size_t(child)]);
                if (c >= 0 && c < bestCost) {
                    best = child;
                    bestCost = c;
                }
            }
            if (best >= 0) {
                current = best;
                taken[i] = last_[size_t(best)];
                continue;
            }
        }
        writer.Put(current, width);
        if (next < kMostCodes) {
            keys_[slot] = key;
            codes_[slot] = uint16_t(next);
            last_[size_t(next)] = index;
            nextSibling_[size_t(next)] = firstChild_[size_t(current)];
            firstChild_[size_t(current)] = int16_t(next);
            ++next;
            current = index;
            // The reader adds each string a code later, so it widens its codes
            // when the table passes the width's last code.
            if (next > (1 << width) && width < 12) ++width;
            if (next == kMostCodes) {
                stretchPixel = i;
                stretchBits = writer.Bits();
            }
            continue;
        }
        current = index;
        if (i - stretchPixel < kFullTableStretch) continue;
        // Bits a pixel over the stretch against over the filling, cross-multiplied.
        const size_t stretch = (writer.Bits() - stretchBits) * (stretchPixel - startPixel) * 4;
        const size_t filling = (stretchBits - startBits) * (i - stretchPixel) * kFullTableQuarters;
        if (stretch > filling) {
            writer.Put(clear, width);
            std::fill(keys_.begin(), keys_.end(), 0);
            std::fill(firstChild_.begin(), firstChild_.end(), int16_t(-1));
            width = minCodeSize + 1;
            next = end + 1;
            startPixel = i;
            startBits = writer.Bits();
        } else {
            stretchPixel = i;
            stretchBits = writer.Bits();
        }
    }
    writer.Put(current, width);
    // The reader adds a string on reading that last code, and may widen.
    if (next < kMostCodes && ++next > (1 << width) && width < 12) ++width;
    writer.Put(end, width);
    writer.Finish();
}

void LzwEncoder::Compress(const uint8_t* indices, size_t count, int minCodeSize, std::vector<uint8_t>& out) {
    Encode(indices, nullptr, count, minCodeSize, nullptr, out);
}

void LzwEncoder::CompressNear(uint8_t* indices, size_t count, int minCodeSize, const Latitude& latitude,
                              std::vector<uint8_t>& out) {
    Encode(indices, indices, count, minCodeSize, &latitude, out);
}

}  // namespace gif
