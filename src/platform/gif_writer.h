#pragma once
// Animated GIF files written a frame at a time, so a long recording never
// sits in memory whole. One palette of up to 255 colours serves the clip
// (gif/clip_palette.h), made anew only when the game reaches a place whose
// colours it cannot serve, with no dithering, so a colour that stays on
// screen stays the same in the file; only the rectangle that a viewer sees
// change is stored, with the pixels it already shows left transparent;
// where that packs tighter, a pixel may take another entry, or keep what it
// shows, within about 6 steps of each channel of its true colour, never
// further, so nothing a sprite leaves lingers. A frame exactly like the one
// before only lengthens that one's delay. No
// frame shows for less than 2 hundredths (browsers slow those down): a
// shorter one gives way to the next, which takes its time. The file loops
// forever.
//
// The file is written beside its path under a temporary name and renamed
// into place by a successful Close, so a failed or abandoned writer leaves
// nothing behind and never half a file. Errors return false with a message;
// after one the writer refuses everything but Abandon. One writer may be
// used from any one thread.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

namespace internal {
struct GifWriterState;
}

class GifWriter {
public:
    GifWriter();
    ~GifWriter();  // abandons a file that was not closed
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    bool Open(const std::string& path, std::string& error);
    // argb: width * height pixels as 0xAARRGGBB words, row after row; alpha
    // is ignored (a picture of the screen is opaque). Every frame has the
    // first one's size. delayCentiseconds: how long it shows.
    bool AddFrame(const uint32_t* argb, int width, int height, int delayCentiseconds, std::string& error);
    // Writes what is pending and renames the file into place. A writer that
    // got no frame writes no file and says so.
    bool Close(std::string& error);
    // Stops and deletes the temporary file; no file appears at the path.
    void Abandon();
    bool IsOpen() const;
    // Frames written or pending (a frame that only lengthened the one before
    // does not count).
    int FrameCount() const;

private:
    std::unique_ptr<internal::GifWriterState> state_;
};

}  // namespace platform
