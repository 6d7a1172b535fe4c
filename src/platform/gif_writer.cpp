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
// nearest entry asks the palette for a colour nearer it.
constexpr int kPoorDistance = 3 * 3 * 3;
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
    size_t poorPerMilleWithNew = 0;  // their share just after the palette was last made anew
    std::vector<uint8_t> bytes;    // the frame's blocks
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
    const std::vector<uint32_t>& colours = palette.Colours();
    uint8_t* out = s.entries.data();
    for (int y = r.top; y < r.top + r.height; ++y) {
        const uint32_t* row = s.pending.data() + size_t(y) * size_t(s.width);
        uint32_t lastColour = ~row[r.left];
        uint8_t lastEntry = 0;
        bool lastPoor = false;
        for (int x = r.left; x < r.left + r.width; ++x) {
            const uint32_t rgb = row[x] & 0xFFFFFFu;
            if (rgb != lastColour) {
                lastColour = rgb;
                lastEntry = palette.Nearest(rgb);
                lastPoor = gif::ColourDistance(rgb, colours[lastEntry]) > kPoorDistance;
                if (lastPoor) s.poor.push_back(rgb);
            }
            s.poorPixels += lastPoor ? 1 : 0;
            *out++ = lastEntry;
        }
    }
}

// Entries of pixels the viewer already shows become see-through; the
// rectangle shrinks to the pixels that change. Returns whether any does and
// whether the frame uses an entry the global table does not hold.
bool LeaveShown(internal::GifWriterState& s, gif::ClipPalette& palette, Rect& r, bool first, bool& needsOwnTable) {
    const std::vector<uint32_t>& colours = palette.Colours();
    int left = r.width, right = -1, top = r.height, bottom = -1;
    needsOwnTable = false;
    for (int y = 0; y < r.height; ++y) {
        uint8_t* row = s.entries.data() + size_t(y) * size_t(r.width);
        const size_t start = size_t(r.top + y) * size_t(s.width) + size_t(r.left);
        const uint32_t* shown = s.canvas.data() + start;
        const uint32_t* wanted = s.pending.data() + start;
        for (int x = 0; x < r.width; ++x) {
            // What the viewer shows stays when it is as near the picture as the entry.
            if (!first && (colours[row[x]] == shown[x] ||
                gif::ColourDistance(wanted[x], shown[x]) <= gif::ColourDistance(wanted[x], colours[row[x]]))) {
                row[x] = gif::ClipPalette::kTransparent;
                continue;
            }
            palette.MarkUsed(row[x], s.written);
            needsOwnTable = needsOwnTable || palette.DiffersFromGlobal(row[x]);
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
        std::memmove(s.entries.data() + size_t(y) * size_t(width),
                     s.entries.data() + size_t(top + y) * size_t(r.width) + size_t(left), size_t(width));
    }
    s.entries.resize(size_t(width) * size_t(height));
    r = Rect{r.left + left, r.top + top, width, height};
    return true;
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
        if (!first && s.poorPixels > std::max({kLeastPoorForNewPalette, s.entries.size() / kPoorShareForNewPalette,
                                               poorWithNew})) {
            s.palette.Renew(s.pending.data(), s.pending.size(), s.written);
            MapRect(s, s.palette, r);
            s.poorPerMilleWithNew = s.poorPixels * 1000 / s.entries.size();
        }
        changes = LeaveShown(s, s.palette, r, first, ownTable);
    }
    if (!changes) {
        // Nothing a viewer would see changes: one see-through pixel holds the delay.
        r = Rect{0, 0, 1, 1};
        s.entries.assign(1, uint8_t(gif::ClipPalette::kTransparent));
    }
    gif::FrameBlock frame{r.left, r.top, r.width, r.height, std::max(s.pendingDelay, kLeastDelay),
                          ownTable ? &s.palette.Colours() : nullptr};
    gif::PutFrameStart(s.bytes, frame);
    s.lzw.Compress(s.entries.data(), s.entries.size(), 8, s.bytes);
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
