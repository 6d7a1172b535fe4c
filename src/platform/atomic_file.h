#pragma once
// The one way the program replaces a file: the settings, the score file,
// replays, screenshots, GIFs and the song player's renders all save through
// it. The bytes go to a temporary file beside the target (path + ".tmp"),
// which is flushed to the disk and then renamed over the target, and the
// folder is flushed so the rename itself survives a power cut. A run killed
// at any moment leaves the whole old file or the whole new one.
#include <cstddef>
#include <string>

namespace platform {

// A file written piece by piece (a GIF a frame at a time) and put in place
// only by Commit. One writer belongs to one thread.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // abandons a file not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file (emptying one a killed run left). False when it cannot.
    bool Open(const std::string& path);
    // False once any write has failed; later writes are then dropped, and Commit fails.
    bool Write(const void* bytes, size_t size);
    // Writes over bytes written before, from offset (a header whose values are
    // known only at the end). False, like Write, once anything failed.
    bool Overwrite(size_t offset, const void* bytes, size_t size);
    // Flushes the file to the disk, renames it over the target and flushes the
    // folder. On any failure the temporary file is removed and the target is
    // left as it was. Either way the writer is closed afterwards.
    bool Commit();
    // Removes the temporary file; the target is left as it was.
    void Abandon();
    bool IsOpen() const { return fd_ >= 0; }
    // The system's error number of the first failure (0 when none).
    int Error() const { return error_; }

private:
    bool FlushBuffer();
    void Fail();

    std::string path_, temp_;
    int fd_ = -1;
    int error_ = 0;
    // Small pieces (a GIF's are 255 bytes) are gathered into larger writes.
    std::string buffer_;
};

}  // namespace platform
