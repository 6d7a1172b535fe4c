/*
 * Checks a TrueType file before the rasteriser reads it and answers glyph look-ups from the
 * checked bytes. ReadTrueTypeTables runs first: it bounds the table directory and the tables glyph
 * drawing needs, and fills a TrueTypeTables with their offsets and lengths. GlyphForCharacter and
 * GlyphIsSound then rely on those bounds. The first maps a character through the chosen cmap
 * subtable. The second proves that a glyph's metrics and outline, and the outlines of its parts,
 * lie inside the file.
 */
#include "platform/truetype_checks.h"

#include <vector>

namespace platform::gfx {
namespace {

// Font fields are big-endian; S16 sign-extends, and Tag packs four letters the way the file stores
// a table tag.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
int32_t S16(const uint8_t* p) { return int16_t(uint16_t(U16(p))); }
uint32_t U32(const uint8_t* p) { return U16(p) << 16 | U16(p + 2); }
uint32_t Tag(const char* name) { return U32(reinterpret_cast<const uint8_t*>(name)); }

// Whether [offset, offset + length) lies inside a span of spanLength bytes.
bool Inside(uint64_t offset, uint64_t length, uint64_t spanLength) { return offset + length <= spanLength; }

// Parts of parts of parts: deeper nesting than this is refused (real fonts
// use one or two levels; the rasteriser recurses once a level).
constexpr int kDeepestParts = 8;

// Records are 16 bytes from offset 12: tag, checksum, offset, length. The first record with the
// tag decides the answer; one too short or reaching outside the file is refused without searching
// further. The caller must already have checked that the directory fits.
bool FindTable(const uint8_t* data, size_t size, uint32_t tag, uint32_t minLength, uint32_t& offset,
               uint32_t* length = nullptr) {
    const uint32_t tables = U16(data + 4);
    for (uint32_t i = 0; i < tables; ++i) {
        const uint8_t* record = data + 12 + 16 * size_t(i);
        if (U32(record) != tag) continue;
        offset = U32(record + 8);
        const uint32_t found = U32(record + 12);
        if (found < minLength || !Inside(offset, found, size)) return false;
        if (length) *length = found;
        return true;
    }
    return false;
}

// The subtable the rasteriser would pick (Unicode, full or basic plane), with
// the bounds of its format checked.
bool FindCharacterMap(const uint8_t* data, TrueTypeTables& t) {
    // The cmap header holds a count at 2 and then 8-byte records (platform, encoding, subtable
    // offset). The first Unicode or Windows-Unicode record in file order is taken.
    const uint8_t* cmap = data + t.cmap;
    const uint32_t subtables = U16(cmap + 2);
    if (!Inside(4, 8 * uint64_t(subtables), t.cmapLength)) return false;
    uint32_t chosen = 0;
    for (uint32_t i = 0; i < subtables; ++i) {
        const uint8_t* record = cmap + 4 + 8 * size_t(i);
        const uint32_t platformId = U16(record), encoding = U16(record + 2);
        if (platformId == 0 || (platformId == 3 && (encoding == 1 || encoding == 10))) {
            chosen = U32(record + 4);
            break;
        }
    }
    // Offset 0 also means nothing matched. Format 12 and 13 need 16 bytes before their group count
    // at 12 can be read.
    if (chosen == 0 || !Inside(chosen, 8, t.cmapLength)) return false;
    const uint8_t* sub = cmap + chosen;
    const uint32_t left = t.cmapLength - chosen;
    uint64_t needed = 0;
    switch (U16(sub)) {
        // Each format's fixed header plus its arrays. For format 4, the count at 6 is twice the
        // segments, e.g. 20 gives 10 segments and 16 + 80 = 96 bytes. Format 6 needs a 10-byte
        // header and 2 bytes per code. Format 12 and 13 need 12 bytes a group, so 3 groups need 52
        // bytes.
        case 0: needed = 6 + 256; break;
        case 4: needed = 16 + 8 * uint64_t(U16(sub + 6) / 2); break;
        case 6: needed = 10 + 2 * uint64_t(U16(sub + 8)); break;
        case 12:
        case 13:
            if (left < 16) return false;
            needed = 16 + 12 * uint64_t(U32(sub + 12));
            break;
        default: return false;
    }
    if (needed > left) return false;
    t.characterMap = t.cmap + chosen;
    // The length is the rest of cmap from the subtable, not the subtable's own length field;
    // format 4 look-ups are bounded by it.
    t.characterMapLength = left;
    return true;
}

// The bytes of a glyph's outline, or an empty span when it has none.
bool GlyphSpan(const uint8_t* data, const TrueTypeTables& t, int glyph, uint32_t& start, uint32_t& length) {
    // loca holds one offset per glyph plus one more; a glyph runs from its entry to the next. The
    // short format stores halves, e.g. 10 and 25 give bytes 20 to 50. Checking the later entry
    // covers the earlier one, and to >= from with to inside glyf covers the start.
    if (glyph < 0 || glyph >= t.glyphCount) return false;
    const uint32_t entry = t.longOffsets ? 4 : 2;
    if (!Inside(uint64_t(glyph + 1) * entry, entry, t.locaLength)) return false;
    const uint8_t* at = data + t.loca + size_t(glyph) * entry;
    const uint32_t from = t.longOffsets ? U32(at) : U16(at) * 2;
    const uint32_t to = t.longOffsets ? U32(at + entry) : U16(at + entry) * 2;
    if (to < from || to > t.glyfLength) return false;
    start = t.glyf + from;
    length = to - from;
    return true;
}

// The layout is a 10-byte header, 2-byte contour ends, a 2-byte instruction length, the
// instructions, then flags, x and y. at starts on the instruction length.
bool SimpleOutlineFits(const uint8_t* glyph, uint32_t length, int contours) {
    uint64_t at = 10 + 2 * uint64_t(contours);
    if (!Inside(0, at + 2, length)) return false;
    // Each contour ends after the last, and the last has two points or more:
    // the rasteriser looks one point past a contour that starts off the
    // curve, which for a last contour of one point is past its own array.
    int previousEnd = -1;
    for (int c = 0; c < contours; ++c) {
        const int end = int(U16(glyph + 10 + 2 * c));
        // Ends 3 then 7 pass (the last contour has 4 points); ends 3 then 4 are refused.
        if (end <= previousEnd || (c == contours - 1 && end - previousEnd < 2)) return false;
        previousEnd = end;
    }
    // The point count is the last end plus one, read just before the instruction length.
    const uint32_t points = U16(glyph + at - 2) + 1;
    at += 2 + U16(glyph + at);  // the hinting instructions, passed over
    std::vector<uint8_t> flags(points);
    uint8_t flag = 0;
    uint32_t repeats = 0;
    // Flags are expanded one per point so the coordinate sizes can be summed. Bit 8 means the next
    // byte repeats this flag that many more times, so 0x09 followed by 2 covers three points.
    for (uint32_t i = 0; i < points; ++i) {
        if (repeats == 0) {
            if (at >= length) return false;
            flag = glyph[at++];
            if (flag & 8) {
                if (at >= length) return false;
                repeats = glyph[at++];
            }
        } else {
            --repeats;
        }
        flags[i] = flag;
    }
    // x takes 1 byte when bit 2 is set, 0 bytes when bit 16 says same as before, else 2 bytes; y
    // does the same with bits 4 and 32. Three points flagged 0x37 need 3 + 3 bytes.
    for (uint8_t f : flags) at += (f & 2) ? 1 : (f & 16) ? 0 : 2;
    for (uint8_t f : flags) at += (f & 4) ? 1 : (f & 32) ? 0 : 2;
    return at <= length;
}

// depth starts at 0 and rises once a part. A glyph that names itself recurses until depth passes
// kDeepestParts and is refused. Negative contours mean a glyph made of parts.
bool GlyphFits(const uint8_t* data, const TrueTypeTables& t, int glyph, int depth) {
    if (depth > kDeepestParts) return false;
    uint32_t start = 0, length = 0;
    if (!GlyphSpan(data, t, glyph, start, length)) return false;
    if (length == 0) return true;  // a space: no outline
    if (length < 10) return false;
    const uint8_t* outline = data + start;
    const int contours = S16(outline);
    if (contours > 0) return SimpleOutlineFits(outline, length, contours);
    if (contours == 0) return true;
    // Made of parts: each names another glyph, placed by offsets and a scale.
    for (uint64_t at = 10;;) {
        if (!Inside(at, 4, length)) return false;
        const uint32_t flags = U16(outline + at);
        const int part = int(U16(outline + at + 2));
        if (!(flags & 2)) return false;  // parts placed by matching points: the rasteriser cannot
        at += 4 + ((flags & 1) ? 4 : 2);
        at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (at > length || !GlyphFits(data, t, part, depth + 1)) return false;
        if (!(flags & 0x20)) return true;
    }
}

}  // namespace

// t is cleared first, so a failed read leaves no stale offsets, and why names the first problem
// found.
bool ReadTrueTypeTables(const uint8_t* data, size_t size, TrueTypeTables& t, std::string& why) {
    t = TrueTypeTables{};
    if (size < 12 || (U32(data) != 0x00010000u && U32(data) != Tag("true"))) {
        why = "not a TrueType font";
        return false;
    }
    if (!Inside(12, 16 * uint64_t(U16(data + 4)), size)) {
        why = "its table list is cut off";
        return false;
    }
    for (uint32_t i = 0; i < U16(data + 4); ++i) {
        const uint8_t* record = data + 12 + 16 * size_t(i);
        if (!Inside(U32(record + 8), U32(record + 12), size)) {
            why = "it is cut short: a table reaches past the end of the file";
            return false;
        }
    }
    uint32_t unusedLength = 0;
    // The minimum lengths cover every field read below: maxp's glyph count at 4, hhea's metric
    // count at 34, head's units at 18 and loca format at 50.
    const bool found = FindTable(data, size, Tag("cmap"), 4, t.cmap, &t.cmapLength) &&
                       FindTable(data, size, Tag("head"), 54, t.head) &&
                       FindTable(data, size, Tag("hhea"), 36, t.hhea) &&
                       FindTable(data, size, Tag("maxp"), 6, t.maxp, &unusedLength) &&
                       FindTable(data, size, Tag("hmtx"), 0, t.hmtx, &t.hmtxLength) &&
                       FindTable(data, size, Tag("loca"), 0, t.loca, &t.locaLength) &&
                       FindTable(data, size, Tag("glyf"), 0, t.glyf, &t.glyfLength);
    if (!found) {
        why = "a table it needs is missing or reaches past the end of the file";
        return false;
    }
    t.glyphCount = int(U16(data + t.maxp + 4));
    t.longMetrics = int(U16(data + t.hhea + 34));
    t.unitsPerEm = int(U16(data + t.head + 18));
    const uint32_t locaFormat = U16(data + t.head + 50);
    t.longOffsets = locaFormat == 1;
    // ResizeFontFace divides by unitsPerEm, so it is kept within a sane range. At least one long
    // metric must fit, because later glyphs borrow the last one's advance.
    if (locaFormat > 1 || t.unitsPerEm < 16 || t.unitsPerEm > 16384 || t.longMetrics < 1 ||
        !Inside(0, 4 * uint64_t(t.longMetrics), t.hmtxLength)) {
        why = "its header or metrics are damaged";
        return false;
    }
    if (!FindCharacterMap(data, t)) {
        why = "it has no Unicode character map that can be read";
        return false;
    }
    return true;
}

// Needs FindCharacterMap's choice; 0 means no glyph, both for unmapped characters and unknown
// formats.
int GlyphForCharacter(const uint8_t* data, const TrueTypeTables& t, uint32_t character) {
    const uint8_t* sub = data + t.characterMap;
    switch (U16(sub)) {
        case 0: return character < 256 ? sub[6 + character] : 0;
        case 6: {
            const uint32_t first = U16(sub + 6), count = U16(sub + 8);
            // With first 32 and count 95, 'A' (65) reads entry 33.
            return character >= first && character - first < count ? int(U16(sub + 10 + 2 * (character - first))) : 0;
        }
        // Segments are searched in order; the first whose end reaches the character decides, and a
        // start above it means no glyph. With a range offset of 0 the delta is added modulo 65536,
        // e.g. 65 + 65507 gives 36.
        case 4: {
            const uint32_t segments = U16(sub + 6) / 2;
            const uint8_t* ends = sub + 14;
            const uint8_t* starts = ends + 2 * segments + 2;
            const uint8_t* deltas = starts + 2 * segments;
            const uint8_t* ranges = deltas + 2 * segments;
            for (uint32_t s = 0; s < segments; ++s) {
                if (character > U16(ends + 2 * s)) continue;
                const uint32_t start = U16(starts + 2 * s);
                if (character < start) return 0;
                const uint32_t rangeOffset = U16(ranges + 2 * s);
                if (rangeOffset == 0) return int((character + U16(deltas + 2 * s)) & 0xFFFFu);
                // The range offset counts from its own entry's place in the subtable, hence ranges
                // - sub + 2 * s; the result is bounded by the subtable's length.
                const uint64_t at = uint64_t(ranges - sub) + 2 * s + rangeOffset + 2 * uint64_t(character - start);
                if (!Inside(at, 2, t.characterMapLength)) return 0;
                const uint32_t glyph = U16(sub + at);
                return glyph == 0 ? 0 : int((glyph + U16(deltas + 2 * s)) & 0xFFFFu);
            }
            return 0;
        }
        // Format 12 steps the glyph with the character, format 13 maps a whole group to one glyph:
        // for 0x41..0x5A starting at 10, 'C' gives 12 or 10.
        case 12:
        case 13: {
            const uint32_t groups = U32(sub + 12);
            for (uint32_t g = 0; g < groups; ++g) {
                const uint8_t* group = sub + 16 + 12 * size_t(g);
                const uint32_t first = U32(group), last = U32(group + 4);
                if (character < first || character > last) continue;
                const uint32_t glyph = U32(group + 8);
                const uint64_t found = U16(sub) == 12 ? uint64_t(glyph) + (character - first) : glyph;
                return found < uint64_t(t.glyphCount) ? int(found) : 0;
            }
            return 0;
        }
    }
    return 0;
}

// hmtx holds longMetrics 4-byte advance and bearing pairs, then 2-byte bearings. A later glyph
// takes the last pair's advance: with 3 pairs, glyph 5 reads the advance at 8 and its bearing at
// 16.
bool GlyphIsSound(const uint8_t* data, const TrueTypeTables& t, int glyph) {
    if (glyph < 0 || glyph >= t.glyphCount) return false;
    // The advance and side bearing: a long entry, or a short one after them.
    const uint64_t metricAt = glyph < t.longMetrics ? 4 * uint64_t(glyph)
                                                    : 4 * uint64_t(t.longMetrics) + 2 * uint64_t(glyph - t.longMetrics);
    if (!Inside(glyph < t.longMetrics ? metricAt : 4 * uint64_t(t.longMetrics - 1), 4, t.hmtxLength)) return false;
    if (glyph >= t.longMetrics && !Inside(metricAt, 2, t.hmtxLength)) return false;
    return GlyphFits(data, t, glyph, 0);
}

}  // namespace platform::gfx
