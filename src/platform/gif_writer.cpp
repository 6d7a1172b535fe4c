#include "platform/gif_writer.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"

namespace platform {

namespace {

// Light dithering: gradients and glows keep their shape without the noise
// that full error diffusion spreads over flat areas (noise costs GIF's
// compression and shimmers from frame to frame).
constexpr float kDitherLevel = 0.5f;
// Colours a frame: on pictures of the game shrunk for sharing, 128 look the
// same as 256 and make files a tenth smaller (8 seconds of busy play at
// 320x240: 4.7 MB against 5.3 MB).
constexpr int kMostColours = 128;
// libimagequant's speed (1 slowest and best .. 10): 8 is four times as fast
// as 6 on pictures of the game, with files of the same size and look.
constexpr int kQuantiserSpeed = 8;
// Frames past this many pixels are refused before anything is allocated.
constexpr long long kMostPixels = 1LL << 25;
constexpr int kMostDelay = 65535;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<AtomicFile*>(gif->UserData);
    return length > 0 && file->Write(bytes, size_t(length)) ? length : 0;
}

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
    if (bottom < 0) return Rect{0, 0, 1, 1};  // nothing changed: one pixel, left transparent
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

// What one frame became: palette indices of its rectangle and the palette.
struct QuantisedFrame {
    std::vector<GifByteType> indices;
    std::vector<GifColorType> colours;
    int transparentIndex = NO_TRANSPARENT_COLOR;
};

}  // namespace

struct internal::GifWriterState {
    std::string path;
    AtomicFile file;
    GifFileType* gif = nullptr;
    liq_attr* quantiser = nullptr;
    bool failed = false;
    int width = 0, height = 0;
    int frames = 0;
    // The source pixels the file shows after the frames written so far.
    std::vector<uint32_t> shown;
    // The latest frame, held back so that copies of it only lengthen its delay.
    std::vector<uint32_t> pending;
    int pendingDelay = 0;
    bool hasPending = false;
    std::vector<uint8_t> rgba;  // the rectangle handed to the quantiser
};

namespace {

bool Fail(internal::GifWriterState& s, std::string& error, const std::string& message) {
    s.failed = true;
    error = message;
    return false;
}

std::string GifError(const GifFileType* gif, const char* what) {
    const char* text = gif ? GifErrorString(gif->Error) : nullptr;
    return std::string(what) + (text ? std::string(": ") + text : std::string());
}

// The rectangle as RGBA for the quantiser; pixels the file already shows
// become fully transparent when leaveShown is set. Returns how many did.
size_t FillRectangle(internal::GifWriterState& s, const Rect& r, bool leaveShown) {
    size_t transparentPixels = 0;
    s.rgba.resize(size_t(r.width) * size_t(r.height) * 4);
    uint8_t* out = s.rgba.data();
    for (int y = r.top; y < r.top + r.height; ++y) {
        const size_t row = size_t(y) * size_t(s.width);
        for (int x = r.left; x < r.left + r.width; ++x) {
            const uint32_t v = s.pending[row + size_t(x)];
            const bool transparent = leaveShown && s.shown[row + size_t(x)] == v;
            transparentPixels += transparent ? 1 : 0;
            *out++ = transparent ? 0 : uint8_t(v >> 16);
            *out++ = transparent ? 0 : uint8_t(v >> 8);
            *out++ = transparent ? 0 : uint8_t(v);
            *out++ = transparent ? 0 : 255;
        }
    }
    return transparentPixels;
}

bool Quantise(internal::GifWriterState& s, const Rect& r, QuantisedFrame& q, std::string& message) {
    liq_image* image = liq_image_create_rgba(s.quantiser, s.rgba.data(), r.width, r.height, 0);
    if (!image) {
        message = "the quantiser refused the picture";
        return false;
    }
    liq_result* result = nullptr;
    if (liq_image_quantize(image, s.quantiser, &result) != LIQ_OK || !result) {
        liq_image_destroy(image);
        message = "the quantiser found no palette";
        return false;
    }
    liq_set_dithering_level(result, kDitherLevel);
    q.indices.resize(size_t(r.width) * size_t(r.height));
    const bool remapped = liq_write_remapped_image(result, image, q.indices.data(), q.indices.size()) == LIQ_OK;
    const liq_palette* palette = liq_get_palette(result);
    q.colours.clear();
    q.transparentIndex = NO_TRANSPARENT_COLOR;
    for (unsigned i = 0; remapped && palette && i < palette->count && i < 256; ++i) {
        const liq_color& c = palette->entries[i];
        if (c.a < 128 && q.transparentIndex == NO_TRANSPARENT_COLOR) q.transparentIndex = int(i);
        q.colours.push_back(GifColorType{c.r, c.g, c.b});
    }
    liq_result_destroy(result);
    liq_image_destroy(image);
    if (!remapped || q.colours.empty()) {
        message = "the quantiser could not map the picture";
        return false;
    }
    return true;
}

bool WriteHeader(internal::GifWriterState& s) {
    EGifSetGifVersion(s.gif, true);
    if (EGifPutScreenDesc(s.gif, s.width, s.height, 8, 0, nullptr) == GIF_ERROR) return false;
    // NETSCAPE2.0: loop forever (a count of 0).
    static const GifByteType kLoopForever[3] = {1, 0, 0};
    return EGifPutExtensionLeader(s.gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(s.gif, 11, "NETSCAPE2.0") != GIF_ERROR &&
           EGifPutExtensionBlock(s.gif, 3, kLoopForever) != GIF_ERROR &&
           EGifPutExtensionTrailer(s.gif) != GIF_ERROR;
}

bool WriteFrame(internal::GifWriterState& s, const Rect& r, const QuantisedFrame& q) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = s.pendingDelay;
    control.TransparentColor = q.transparentIndex;
    GifByteType controlBytes[4];
    const size_t controlLength = EGifGCBToExtension(&control, controlBytes);
    if (EGifPutExtension(s.gif, GRAPHICS_EXT_FUNC_CODE, int(controlLength), controlBytes) == GIF_ERROR) return false;

    // A colour table holds a power of two entries, two at least.
    const int tableSize = 1 << std::max(1, GifBitSize(int(q.colours.size())));
    std::vector<GifColorType> table(size_t(tableSize), GifColorType{0, 0, 0});
    std::copy(q.colours.begin(), q.colours.end(), table.begin());
    ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
    if (!map) return false;
    bool ok = EGifPutImageDesc(s.gif, r.left, r.top, r.width, r.height, false, map) != GIF_ERROR;
    GifFreeMapObject(map);
    for (int y = 0; ok && y < r.height; ++y) {
        auto* line = const_cast<GifByteType*>(q.indices.data() + size_t(y) * size_t(r.width));
        ok = EGifPutLine(s.gif, line, r.width) != GIF_ERROR;
    }
    return ok;
}

// Writes the pending frame: the part that changed since the file's last frame.
bool WritePending(internal::GifWriterState& s, std::string& error) {
    const bool first = s.shown.empty();
    if (first && !WriteHeader(s)) return Fail(s, error, GifError(s.gif, "Could not write the GIF header"));
    const Rect r = first ? Rect{0, 0, s.width, s.height} : ChangedRect(s.shown, s.pending, s.width, s.height);
    const size_t transparentPixels = FillRectangle(s, r, !first);
    QuantisedFrame q;
    std::string message;
    if (!Quantise(s, r, q, message)) return Fail(s, error, "Could not find the colours of a frame: " + message);
    if (transparentPixels > 0 && q.transparentIndex == NO_TRANSPARENT_COLOR) {
        // A palette without a see-through entry: the unchanged pixels are
        // written as they are instead.
        FillRectangle(s, r, false);
        if (!Quantise(s, r, q, message)) return Fail(s, error, "Could not find the colours of a frame: " + message);
        q.transparentIndex = NO_TRANSPARENT_COLOR;
    }
    if (!WriteFrame(s, r, q)) return Fail(s, error, GifError(s.gif, "Could not write a GIF frame"));
    s.shown.swap(s.pending);
    s.hasPending = false;
    return true;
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
    int gifError = 0;
    s->gif = EGifOpen(&s->file, WriteToFile, &gifError);
    s->quantiser = liq_attr_create();
    if (!s->gif || !s->quantiser) {
        error = std::string("Could not start the GIF: ") + (s->gif ? "no quantiser" : GifErrorString(gifError));
        state_ = std::move(s);
        Abandon();
        return false;
    }
    liq_set_speed(s->quantiser, kQuantiserSpeed);
    liq_set_max_colors(s->quantiser, kMostColours);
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
    const int delay = std::clamp(delayCentiseconds, 1, kMostDelay);
    const size_t count = size_t(width) * size_t(height);
    // Alpha plays no part: the same picture with another alpha is the same frame.
    if (s.hasPending && std::equal(argb, argb + count, s.pending.begin(),
                                   [](uint32_t a, uint32_t b) { return ((a ^ b) & 0xFFFFFFu) == 0; })) {
        s.pendingDelay = std::min(s.pendingDelay + delay, kMostDelay);
        return true;
    }
    if (s.hasPending && !WritePending(s, error)) return false;
    s.pending.resize(count);
    for (size_t i = 0; i < count; ++i) s.pending[i] = argb[i] | 0xFF000000u;
    s.pendingDelay = delay;
    s.hasPending = true;
    ++s.frames;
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
    int gifError = 0;
    const bool closed = EGifCloseFile(s.gif, &gifError) == GIF_OK;
    s.gif = nullptr;
    if (!closed || !s.file.Commit()) {
        error = closed ? "Could not write " + s.path + ": " + std::strerror(s.file.Error())
                       : std::string("Could not finish the GIF: ") + GifErrorString(gifError);
        Abandon();
        return false;
    }
    liq_attr_destroy(s.quantiser);
    state_.reset();
    return true;
}

void GifWriter::Abandon() {
    if (!state_) return;
    internal::GifWriterState& s = *state_;
    if (s.gif) EGifCloseFile(s.gif, nullptr);
    s.file.Abandon();
    if (s.quantiser) liq_attr_destroy(s.quantiser);
    state_.reset();
}

}  // namespace platform
