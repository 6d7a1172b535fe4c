#include "platform/gif_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gif/blocks.h"
#include "platform/gif/clip_palette.h"
#include "platform/gif/lzw.h"
#include "platform/gif/median_cut.h"
#include "platform/atomic_file.h"

namespace platform {

namespace {

// Frames past this many pixels are refused before anything is allocated.
constexpr long long kMostPixels = 1LL << 25;
constexpr int kMostDelay = 65535;
// Browsers show frames of 0 or 1 hundredths for 10: a frame shorter than 2
// gives its time to the next instead, so the clip keeps the game's speed.
constexpr int kLeastDelay = 2;
// A pixel further than this (squared, over the three channels) from its
// nearest entry asks the palette for a colour nearer it. Once the palette is
// full, one further than kFineDistance counts against it too: a full palette
// is made anew sooner, which keeps the clip's colours close.
constexpr int kPoorDistance = 3 * 3 * 3;
constexpr int kFineDistance = 12;
// Where the compressor's string goes on with an entry this far (squared)
// from a pixel's true colour, or with what the viewer shows there when that
// is as near, the pixel takes it instead of its nearest entry: about 6 steps
// of each channel, too little to see on a moving picture, and a sprite that
// moves away leaves nothing behind.
constexpr int kNearDistance = 108;
// Entries the first frame takes; the rest wait for colours to come.
constexpr int kFirstColours = 128;
// When more than this share of a frame's changed pixels are served poorly
// even after the palette adapted (a new place, a fade, a flash), and at least
// so many, the clip's palette is made anew from the frame. Later frames keep
// it, so the still parts of the world keep their entries; a frame whose
// entries the global table does not hold carries a table (768 bytes).
constexpr size_t kPoorShareForNewPalette = 8;
constexpr size_t kLeastPoorForNewPalette = 1024;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel of now that differs from before.
Rect ChangedRect(const std::vector<uint32_t>& before, const std::vector<uint32_t>& now, int width, int height) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* a = before.data() + size_t(y) * size_t(width);
        const uint32_t* b = now.data() + size_t(y) * size_t(width);
        if (std::memcmp(a, b, size_t(width) * 4) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        int first = 0;
        while (a[first] == b[first]) ++first;
        int last = width - 1;
        while (a[last] == b[last]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) return Rect{0, 0, 0, 0};
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

struct internal::GifWriterState {
    std::string path;
    AtomicFile file;
    bool failed = false;
    int width = 0, height = 0;
    int frames = 0;   // frames counted for FrameCount
    int written = 0;  // frames in the file
    // The source pixels of the last frame written, and what a viewer shows after it.
    std::vector<uint32_t> source, canvas;
    // The latest frame, held back so that copies of it only lengthen its delay.
    std::vector<uint32_t> pending;
    int pendingDelay = 0;
    bool hasPending = false;
    gif::ClipPalette palette;
    gif::LzwEncoder lzw;
    std::vector<uint8_t> entries;  // the changed rectangle's palette entries
    std::vector<uint32_t> poor;    // its colours the palette served poorly, once a run
    size_t poorPixels = 0;         // how many pixels those runs hold
    size_t coarsePixels = 0;       // how many pixels are further than kFineDistance
    size_t poorPerMilleWithNew = 0;  // their share just after the palette was last made anew
    std::vector<uint8_t> bytes;    // the frame's blocks
    std::vector<uint8_t> packed;   // its compressed pixels
    // Per pixel of the rectangle: its true colour, how far its nearest entry
    // is from it, and how far what the viewer shows is (-1: too far to stay).
    std::vector<uint32_t> wanted;
    std::vector<int> own, kept;
};

namespace {

bool Fail(internal::GifWriterState& s, std::string& error, const std::string& message) {
    s.failed = true;
    error = message;
    return false;
}

bool Put(internal::GifWriterState& s, const std::vector<uint8_t>& bytes) {
    return s.file.Write(bytes.data(), bytes.size());
}

// The rectangle's entries; the pixels the palette serves poorly are gathered.
void MapRect(internal::GifWriterState& s, gif::ClipPalette& palette, const Rect& r) {
    s.entries.resize(size_t(r.width) * size_t(r.height));
    s.poor.clear();
    s.poorPixels = 0;
    s.coarsePixels = 0;
    const std::vector<uint32_t>& colours = palette.Colours();
    uint8_t* out = s.entries.data();
    for (int y = r.top; y < r.top + r.height; ++y) {
        const uint32_t* row = s.pending.data() + size_t(y) * size_t(s.width);
        uint32_t lastColour = ~row[r.left];
        uint8_t lastEntry = 0;
        bool lastPoor = false, lastCoarse = false;
        for (int x = r.left; x < r.left + r.width; ++x) {
            const uint32_t rgb = row[x] & 0xFFFFFFu;
            if (rgb != lastColour) {
                lastColour = rgb;
                lastEntry = palette.Nearest(rgb);
                const int distance = gif::ColourDistance(rgb, colours[lastEntry]);
                lastPoor = distance > kPoorDistance;
                lastCoarse = distance > kFineDistance;
                if (lastPoor) s.poor.push_back(rgb);
            }
            s.poorPixels += lastPoor ? 1 : 0;
            s.coarsePixels += lastCoarse ? 1 : 0;
            *out++ = lastEntry;
        }
    }
}

// What each pixel of the rectangle may show: its entry, another near its
// colour, or nothing new where the viewer shows a colour near enough already.
// The rectangle shrinks to the pixels that must be drawn. Returns whether any
// must.
bool Choose(internal::GifWriterState& s, const gif::ClipPalette& palette, Rect& r, bool first) {
    const std::vector<uint32_t>& colours = palette.Colours();
    const size_t count = s.entries.size();
    s.wanted.resize(count);
    s.own.resize(count);
    s.kept.resize(count);
    int left = r.width, right = -1, top = r.height, bottom = -1;
    size_t i = 0;
    for (int y = 0; y < r.height; ++y) {
        const size_t start = size_t(r.top + y) * size_t(s.width) + size_t(r.left);
        const uint32_t* shown = s.canvas.data() + start;
        const uint32_t* wanted = s.pending.data() + start;
        for (int x = 0; x < r.width; ++x, ++i) {
            const int own = gif::ColourDistance(wanted[x], colours[s.entries[i]]);
            const int kept = first ? -1 : gif::ColourDistance(wanted[x], shown[x]);
            s.wanted[i] = wanted[x];
            s.own[i] = own;
            // What the viewer shows stays unless an entry is nearer; the
            // compressor may also leave it where an entry as far would do.
            s.kept[i] = kept <= (own == 0 ? 0 : std::max(own, kNearDistance)) ? kept : -1;
            if (kept >= 0 && kept <= own) {
                s.entries[i] = gif::ClipPalette::kTransparent;
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (bottom < 0) return false;
    // Keep only the rows and columns that change, in place.
    const int width = right - left + 1, height = bottom - top + 1;
    for (int y = 0; y < height; ++y) {
        const size_t from = size_t(top + y) * size_t(r.width) + size_t(left), to = size_t(y) * size_t(width);
        std::memmove(s.entries.data() + to, s.entries.data() + from, size_t(width));
        std::memmove(s.wanted.data() + to, s.wanted.data() + from, size_t(width) * sizeof(uint32_t));
        std::memmove(s.own.data() + to, s.own.data() + from, size_t(width) * sizeof(int));
        std::memmove(s.kept.data() + to, s.kept.data() + from, size_t(width) * sizeof(int));
    }
    s.entries.resize(size_t(width) * size_t(height));
    r = Rect{r.left + left, r.top + top, width, height};
    return true;
}

// The pixels that count against the palette: those served poorly while it
// can still grow, and those served less than finely once it is full.
size_t Judged(const internal::GifWriterState& s) {
    return s.palette.Colours().size() >= size_t(gif::ClipPalette::kMostColours) ? s.coarsePixels : s.poorPixels;
}

// Writes the pending frame: the part that changed since the file's last frame.
bool WritePending(internal::GifWriterState& s, std::string& error) {
    const bool first = s.written == 0;
    s.bytes.clear();
    Rect r{0, 0, s.width, s.height};
    if (first) {
        s.palette.Start(s.pending.data(), s.pending.size(), kFirstColours);
        gif::PutHeader(s.bytes, s.width, s.height);
        s.canvas.assign(s.pending.size(), 0);
    } else {
        r = ChangedRect(s.source, s.pending, s.width, s.height);
    }
    bool changes = false, ownTable = false;
    if (r.width > 0) {
        MapRect(s, s.palette, r);
        if (!first && s.poorPixels >= std::max<size_t>(16, s.entries.size() / 1000) &&
            s.palette.Adapt(s.poor, s.written)) {
            MapRect(s, s.palette, r);
        }
        // Twice as many poor pixels as a palette made for the content left
        // (more colours than entries leave some) before another is made.
        const size_t poorWithNew = s.entries.size() * s.poorPerMilleWithNew / 1000 * 2;
        if (!first && Judged(s) > std::max({kLeastPoorForNewPalette, s.entries.size() / kPoorShareForNewPalette,
                                            poorWithNew})) {
            s.palette.Renew(s.pending.data(), s.pending.size(), s.written);
            MapRect(s, s.palette, r);
            s.poorPerMilleWithNew = Judged(s) * 1000 / s.entries.size();
        }
        changes = Choose(s, s.palette, r, first);
    }
    if (!changes) {
        // Nothing a viewer would see changes: one see-through pixel holds the delay.
        r = Rect{0, 0, 1, 1};
        s.entries.assign(1, uint8_t(gif::ClipPalette::kTransparent));
    }
    std::vector<uint8_t>& packed = s.packed;
    packed.clear();
    if (changes) {
        const gif::Latitude latitude{s.palette.Colours().data(), s.wanted.data(), s.own.data(), s.kept.data(),
                                     kNearDistance, gif::ClipPalette::kTransparent};
        s.lzw.CompressNear(s.entries.data(), s.entries.size(), 8, latitude, packed);
        for (uint8_t entry : s.entries) {
            if (entry == gif::ClipPalette::kTransparent) continue;
            s.palette.MarkUsed(entry, s.written);
            ownTable = ownTable || s.palette.DiffersFromGlobal(entry);
        }
    } else {
        s.lzw.Compress(s.entries.data(), s.entries.size(), 8, packed);
    }
    gif::FrameBlock frame{r.left, r.top, r.width, r.height, std::max(s.pendingDelay, kLeastDelay),
                          ownTable ? &s.palette.Colours() : nullptr};
    gif::PutFrameStart(s.bytes, frame);
    s.bytes.insert(s.bytes.end(), packed.begin(), packed.end());
    if (!Put(s, s.bytes)) return Fail(s, error, std::string("Could not write a GIF frame: ") + std::strerror(errno));
    // What the viewer shows now.
    const std::vector<uint32_t>& colours = s.palette.Colours();
    for (int y = 0; y < r.height; ++y) {
        const uint8_t* row = s.entries.data() + size_t(y) * size_t(r.width);
        uint32_t* shown = s.canvas.data() + size_t(r.top + y) * size_t(s.width) + size_t(r.left);
        for (int x = 0; x < r.width; ++x)
            if (row[x] != gif::ClipPalette::kTransparent) shown[x] = colours[row[x]];
    }
    s.source.swap(s.pending);
    s.hasPending = false;
    ++s.written;
    return true;
}

// The trailer, then the clip's palette over the blank global table.
bool FinishFile(internal::GifWriterState& s) {
    std::vector<uint8_t> table;
    gif::PutTable(table, s.palette.GlobalColours());
    const uint8_t trailer = gif::kTrailer;
    return s.file.Write(&trailer, 1) && s.file.Overwrite(gif::kGlobalTableOffset, table.data(), table.size());
}

}  // namespace

GifWriter::GifWriter() = default;

GifWriter::~GifWriter() { Abandon(); }

bool GifWriter::IsOpen() const { return state_ != nullptr; }

int GifWriter::FrameCount() const { return state_ ? state_->frames : 0; }

namespace {

// An open GIF that has not failed; false with the reason otherwise.
bool Usable(const internal::GifWriterState* state, std::string& error) {
    if (!state) error = "The GIF is not open";
    else if (state->failed) error = "The GIF already failed";
    return state && !state->failed;
}

}  // namespace

bool GifWriter::Open(const std::string& path, std::string& error) {
    Abandon();
    if (path.empty()) {
        error = "No file name for the GIF";
        return false;
    }
    auto s = std::make_unique<internal::GifWriterState>();
    s->path = path;
    if (!s->file.Open(path)) {
        error = "Could not create " + path + ".tmp: " + std::strerror(s->file.Error());
        return false;
    }
    state_ = std::move(s);
    return true;
}

bool GifWriter::AddFrame(const uint32_t* argb, int width, int height, int delayCentiseconds, std::string& error) {
    if (!Usable(state_.get(), error)) return false;
    internal::GifWriterState& s = *state_;
    if (!argb || width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        (long long)width * height > kMostPixels) {
        error = "A GIF frame of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    if (s.frames == 0) {
        s.width = width;
        s.height = height;
    } else if (width != s.width || height != s.height) {
        error = "A GIF frame of " + std::to_string(width) + "x" + std::to_string(height) + " in a GIF of " +
                std::to_string(s.width) + "x" + std::to_string(s.height);
        return false;
    }
    const int delay = std::clamp(delayCentiseconds, 0, kMostDelay);
    const size_t count = size_t(width) * size_t(height);
    // Alpha plays no part: the same picture with another alpha is the same frame.
    if (s.hasPending && std::equal(argb, argb + count, s.pending.begin(),
                                   [](uint32_t a, uint32_t b) { return ((a ^ b) & 0xFFFFFFu) == 0; })) {
        s.pendingDelay = std::min(s.pendingDelay + delay, kMostDelay);
        return true;
    }
    if (s.hasPending && s.pendingDelay < kLeastDelay) {
        // Too short to show: the new picture takes its place and its time.
        s.pendingDelay += delay;
    } else {
        if (s.hasPending && !WritePending(s, error)) return false;
        s.pendingDelay = delay;
        ++s.frames;
    }
    s.pending.resize(count);
    for (size_t i = 0; i < count; ++i) s.pending[i] = argb[i] & 0xFFFFFFu;
    s.hasPending = true;
    return true;
}

bool GifWriter::Close(std::string& error) {
    if (!Usable(state_.get(), error)) {
        Abandon();
        return false;
    }
    internal::GifWriterState& s = *state_;
    if (s.frames == 0) {
        error = "A GIF without frames";
        Abandon();
        return false;
    }
    if (s.hasPending && !WritePending(s, error)) {
        Abandon();
        return false;
    }
    if (!FinishFile(s) || !s.file.Commit()) {
        error = "Could not write " + s.path + ": " + std::strerror(s.file.Error() ? s.file.Error() : EIO);
        Abandon();
        return false;
    }
    state_.reset();
    return true;
}

void GifWriter::Abandon() {
    if (!state_) return;
    state_->file.Abandon();
    state_.reset();
}

}  // namespace platform
