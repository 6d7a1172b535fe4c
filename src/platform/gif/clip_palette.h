#pragma once
// One palette for a whole clip, written as the file's global colour table.
// The first frame's colours take most of it; colours that later frames bring
// and the palette serves poorly get the free entries. Once it is full,
// entries no frame has used for a while are given to new colours; when the
// content has moved on too far for that (a new place), the whole palette is
// made anew from one frame and kept from then on. Only a frame that uses an
// entry the global table does not hold carries a table of its own. A colour
// keeps its entry from frame to frame, so flat areas do not flicker.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

class ClipPalette {
public:
    static constexpr int kTransparent = 255;  // every table's see-through entry
    static constexpr int kMostColours = 255;

    // The palette of the pixels, with at most `most` entries taken.
    void Start(const uint32_t* pixels, size_t count, int most);
    // The entry nearest the colour (0xRRGGBB; the top byte is ignored).
    uint8_t Nearest(uint32_t rgb);
    // The pixels (0xRRGGBB) the palette served poorly in this frame: true
    // when entries were added or given to new colours for them.
    bool Adapt(const std::vector<uint32_t>& poorPixels, int frame);
    // Every entry anew for the pixels, when the content has moved on too far
    // for a few new colours to serve it.
    void Renew(const uint32_t* pixels, size_t count, int frame);
    void MarkUsed(uint8_t entry, int frame) { lastUsed_[entry] = frame; }

    // The colours now; entries past the end are unused.
    const std::vector<uint32_t>& Colours() const { return colours_; }
    // The file's global table: the colours before the first entry was given away.
    const std::vector<uint32_t>& GlobalColours() const { return changed_ ? global_ : colours_; }
    // Whether the entry now shows a colour other than the global table's.
    bool DiffersFromGlobal(uint8_t entry) const {
        return changed_ && (entry >= global_.size() || global_[entry] != colours_[entry]);
    }

private:
    void ForgetNearest();
    std::vector<uint32_t> colours_, global_;
    bool changed_ = false;
    int lastAdapted_ = -1000000;
    std::vector<int> lastUsed_ = std::vector<int>(256, 0);
    // Colours already looked up: rgb << 8 | entry; all ones is an empty slot
    // (white never maps to the see-through entry).
    std::vector<uint32_t> nearest_;
    // The entries by green, then by entry (green << 8 | entry), so a search
    // can start at the colour's green and stop where green alone is too far.
    std::vector<uint32_t> byGreen_;
};

}  // namespace gif
