#include "platform/gif/clip_palette.h"

#include <algorithm>

#include "platform/gif/median_cut.h"

namespace gif {

namespace {

// At most this many entries change at once, and once the palette is full it
// changes at most this often: a palette that moves a little at a time keeps
// colours still.
constexpr int kMostNewColours = 32;
constexpr int kFramesBetweenReplacing = 2;
// An entry no frame used for this long may stand for another colour.
constexpr int kUnusedFrames = 200;
constexpr int kNearestBits = 18;

size_t SlotOf(uint32_t rgb) { return size_t((rgb * 2654435761u) >> (32 - kNearestBits)); }

}  // namespace

void ClipPalette::Start(const uint32_t* pixels, size_t count, int most) {
    std::vector<CountedColour> counted = CountColours(pixels, count);
    colours_ = MedianCut(counted, std::clamp(most, 1, kMostColours));
    if (colours_.empty()) colours_.push_back(0);
    global_.clear();
    changed_ = false;
    lastAdapted_ = -1000000;
    std::fill(lastUsed_.begin(), lastUsed_.end(), 0);
    ForgetNearest();
}

void ClipPalette::Renew(const uint32_t* pixels, size_t count, int frame) {
    std::vector<CountedColour> counted = CountColours(pixels, count);
    std::vector<uint32_t> fresh = MedianCut(counted, kMostColours);
    if (fresh.empty()) return;
    if (!changed_) {
        global_ = colours_;
        changed_ = true;
    }
    colours_ = std::move(fresh);
    std::fill(lastUsed_.begin(), lastUsed_.end(), frame);
    lastAdapted_ = frame;
    ForgetNearest();
}

void ClipPalette::ForgetNearest() {
    nearest_.assign(size_t(1) << kNearestBits, 0xFFFFFFFFu);
    byGreen_.clear();
    for (size_t i = 0; i < colours_.size(); ++i) byGreen_.push_back((colours_[i] >> 8 & 255) << 8 | uint32_t(i));
    std::sort(byGreen_.begin(), byGreen_.end());
}

uint8_t ClipPalette::Nearest(uint32_t rgb) {
    rgb &= 0xFFFFFFu;
    uint32_t& slot = nearest_[SlotOf(rgb)];
    if (slot >> 8 == rgb && slot != 0xFFFFFFFFu) return uint8_t(slot);
    // Outwards from the colour's green, both ways; the nearest entry, the
    // lowest of equally near ones, as a search of every entry would find.
    const int green = int(rgb >> 8 & 255);
    const size_t start = size_t(std::lower_bound(byGreen_.begin(), byGreen_.end(), uint32_t(green) << 8) - byGreen_.begin());
    int best = 256, bestDistance = 1 << 30;
    const auto consider = [&](uint32_t keyed) {
        const int g = int(keyed >> 8) - green;
        if (g * g > bestDistance) return false;
        const int entry = int(keyed & 255);
        const int d = ColourDistance(rgb, colours_[size_t(entry)]);
        if (d < bestDistance || (d == bestDistance && entry < best)) {
            bestDistance = d;
            best = entry;
        }
        return true;
    };
    for (size_t up = start, down = start; up < byGreen_.size() || down > 0;) {
        if (up < byGreen_.size() && !consider(byGreen_[up++])) up = byGreen_.size();
        if (down > 0 && !consider(byGreen_[--down])) down = 0;
    }
    slot = rgb << 8 | uint32_t(best);
    return uint8_t(best);
}

bool ClipPalette::Adapt(const std::vector<uint32_t>& poorPixels, int frame) {
    if (poorPixels.empty() || colours_.empty()) return false;
    const int free = kMostColours - int(colours_.size());
    // A full palette may only give away entries unused for long: nothing to
    // count when there are none, or it gave some away just now.
    std::vector<int> unused;
    if (free <= 0) {
        if (frame - lastAdapted_ < kFramesBetweenReplacing) return false;
        for (int i = 0; i < kMostColours; ++i)
            if (frame - lastUsed_[size_t(i)] >= kUnusedFrames) unused.push_back(i);
        if (unused.empty()) return false;
    }
    std::vector<CountedColour> counted = CountColours(poorPixels.data(), poorPixels.size());
    const int wanted = std::clamp(int(counted.size()), 1, kMostNewColours);
    if (free > 0) {
        for (uint32_t c : MedianCut(counted, std::min(wanted, free))) colours_.push_back(c);
        ForgetNearest();
        return true;
    }
    // The entries unused longest go first.
    std::sort(unused.begin(), unused.end(), [this](int a, int b) { return lastUsed_[size_t(a)] < lastUsed_[size_t(b)]; });
    const std::vector<uint32_t> fresh = MedianCut(counted, std::min(wanted, int(unused.size())));
    if (!changed_) {
        global_ = colours_;
        changed_ = true;
    }
    for (size_t i = 0; i < fresh.size(); ++i) {
        colours_[size_t(unused[i])] = fresh[i];
        lastUsed_[size_t(unused[i])] = frame;
    }
    lastAdapted_ = frame;
    ForgetNearest();
    return true;
}

}  // namespace gif
