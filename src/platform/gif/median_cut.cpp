/*
 * Finds a small palette for a set of pixels. CountColours sorts the pixels into distinct colours
 * with counts, and MedianCut starts with one box over all of them. It keeps splitting the box with
 * the largest error until it has `most` boxes or no box can split. Each box is a range of indices
 * into the shared colours vector, which Split re-sorts only inside the box's own range, so the
 * other boxes' ranges stay valid. Each box's mean becomes an entry, and Refine then adjusts the
 * entries for three rounds.
 */
#include "platform/gif/median_cut.h"

#include <algorithm>

namespace gif {

namespace {

// c is 0, 1 or 2 for red, green, blue: the shifts are 16, 8 and 0.
int Channel(uint32_t rgb, int c) { return int(rgb >> (16 - 8 * c) & 255); }

struct Sums {
    uint64_t count = 0;
    uint64_t sum[3] = {0, 0, 0};
    uint64_t squares = 0;
    // Keeps weighted totals, so the mean and spread of a box come from these sums without
    // rescanning its colours.
    void Add(const CountedColour& c) {
        count += c.count;
        for (int k = 0; k < 3; ++k) {
            const uint64_t v = uint64_t(Channel(c.rgb, k));
            sum[k] += v * c.count;
            squares += v * v * c.count;
        }
    }
    // Count times the spread of the colours about their mean.
    double Error() const {
        // squares minus each channel's sum squared over count. For red 0 and 10, one pixel each:
        // 100 - 10*10/2 = 50, which is 2 times the variance of 25.
        if (count == 0) return 0;
        double error = double(squares);
        for (uint64_t s : sum) error -= double(s) * double(s) / double(count);
        return error;
    }
    uint32_t Mean() const {
        uint32_t rgb = 0;
        // Rounds to nearest: a sum of 10 over 4 gives (10+2)/4 = 3. An empty Sums gives 0 for each
        // channel.
        for (int k = 0; k < 3; ++k) rgb = rgb << 8 | uint32_t(count ? (sum[k] + count / 2) / count : 0);
        return rgb;
    }
};

struct Box {
    size_t begin = 0, end = 0;  // in the colours
    Sums sums;
    double error = 0;
};

Box MakeBox(const std::vector<CountedColour>& colours, size_t begin, size_t end) {
    Box box{begin, end, {}, 0};
    for (size_t i = begin; i < end; ++i) box.sums.Add(colours[i]);
    // A single colour gets error 0, and MedianCut stops once the largest error is 0.
    box.error = end - begin > 1 ? box.sums.Error() : 0;
    return box;
}

// Splits the box across its widest channel where the two halves' spreads
// add up least; false when it holds one colour.
bool Split(std::vector<CountedColour>& colours, const Box& box, Box& low, Box& high) {
    if (box.end - box.begin < 2) return false;
    // Starting at -1 makes channel 0 win when every range is 0. A tie keeps the earlier channel.
    int widest = 0, widestRange = -1;
    for (int k = 0; k < 3; ++k) {
        int least = 255, most = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            least = std::min(least, Channel(colours[i].rgb, k));
            most = std::max(most, Channel(colours[i].rgb, k));
        }
        if (most - least > widestRange) {
            widestRange = most - least;
            widest = k;
        }
    }
    std::sort(colours.begin() + long(box.begin), colours.begin() + long(box.end),
              [widest](const CountedColour& a, const CountedColour& b) {
                  // Breaking ties by the whole rgb value gives one fixed order, whatever std::sort
                  // does with equal keys.
                  return Channel(a.rgb, widest) < Channel(b.rgb, widest) ||
                         (Channel(a.rgb, widest) == Channel(b.rgb, widest) && a.rgb < b.rgb);
              });
    Sums below;
    size_t best = box.begin + 1;
    double bestError = -1;
    for (size_t cut = box.begin + 1; cut < box.end; ++cut) {
        below.Add(colours[cut - 1]);
        // Cuts only where the widest channel changes, so colours with equal values on it stay in
        // one half.
        if (Channel(colours[cut - 1].rgb, widest) == Channel(colours[cut].rgb, widest)) continue;
        // The upper half is the box's totals minus the lower half's, so each cut costs constant
        // work.
        Sums above = box.sums;
        above.count -= below.count;
        above.squares -= below.squares;
        for (int k = 0; k < 3; ++k) above.sum[k] -= below.sum[k];
        const double error = below.Error() + above.Error();
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = cut;
        }
    }
    low = MakeBox(colours, box.begin, best);
    high = MakeBox(colours, best, box.end);
    return true;
}

// Moves each colour of the palette to the middle of the colours nearest it.
void Refine(const std::vector<CountedColour>& colours, std::vector<uint32_t>& palette, int rounds) {
    std::vector<Sums> sums(palette.size());
    for (int round = 0; round < rounds; ++round) {
        std::fill(sums.begin(), sums.end(), Sums{});
        for (const CountedColour& c : colours) {
            size_t nearest = 0;
            int nearestDistance = ColourDistance(c.rgb, palette[0]);
            // Stops at an exact match. On equal distances the lower index wins.
            for (size_t p = 1; p < palette.size() && nearestDistance > 0; ++p) {
                const int d = ColourDistance(c.rgb, palette[p]);
                if (d < nearestDistance) {
                    nearestDistance = d;
                    nearest = p;
                }
            }
            sums[nearest].Add(c);
        }
        for (size_t p = 0; p < palette.size(); ++p)
            if (sums[p].count > 0) palette[p] = sums[p].Mean();
    }
}

}  // namespace

std::vector<CountedColour> CountColours(const uint32_t* pixels, size_t count) {
    std::vector<uint32_t> sorted(pixels, pixels + count);
    // Drops the top byte, so colours that differ only there count as one.
    for (uint32_t& p : sorted) p &= 0xFFFFFFu;
    std::sort(sorted.begin(), sorted.end());
    std::vector<CountedColour> colours;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        colours.push_back(CountedColour{sorted[i], uint32_t(j - i)});
        i = j;
    }
    return colours;
}

std::vector<uint32_t> MedianCut(std::vector<CountedColour>& colours, int most) {
    std::vector<uint32_t> palette;
    if (colours.empty() || most <= 0) return palette;
    std::vector<Box> boxes{MakeBox(colours, 0, colours.size())};
    while (int(boxes.size()) < most) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(),
                                             [](const Box& a, const Box& b) { return a.error < b.error; });
        Box low, high;
        // The split box's slot takes the low half and the high half is appended. Both come from
        // the colours as Split re-sorted them.
        if (widest->error <= 0 || !Split(colours, *widest, low, high)) break;
        *widest = low;
        boxes.push_back(high);
    }
    for (const Box& box : boxes) palette.push_back(box.sums.Mean());
    Refine(colours, palette, 3);
    return palette;
}

}  // namespace gif
