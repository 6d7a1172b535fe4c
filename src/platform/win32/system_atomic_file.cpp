// Files replaced whole, through Windows' calls: the temporary file beside the
// target is written in binary mode and flushed with FlushFileBuffers, then
// MoveFileExW replaces the target in one step, write-through, so the new name
// is on the disk when it returns (Windows has no folder to flush).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/system.h"
#include "platform/system_source.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// Writes smaller than this gather in buffer_ and reach the file in one call; a write that would
// push the buffer past it flushes the buffer first.
constexpr size_t kBufferBytes = 64 * 1024;
// _write takes an unsigned count and returns an int, so chunks of at most 1 GiB keep a successful
// return positive.
constexpr unsigned kMostPerWrite = 1u << 30;

// Loops because _write may take fewer bytes than asked. A return of 0 would otherwise loop for
// ever, so it counts as a failure and sets errno to EIO so that Fail has a reason to record.
bool WriteAll(int fd, const char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const size_t chunk = size - done < kMostPerWrite ? size - done : kMostPerWrite;
        const int wrote = ::_write(fd, bytes + done, unsigned(chunk));
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        done += size_t(wrote);
    }
    return true;
}

// Windows' reasons as the error numbers the callers report.
int ErrnoOf(DWORD error) {
    // Any code not listed becomes EIO.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        default: return EIO;
    }
}

}  // namespace

// Turns the runtime's descriptor into a Windows handle; a descriptor with no handle counts as a
// failed flush.
bool internal::SystemSource::SyncToDisk(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

AtomicFile::~AtomicFile() { Abandon(); }

// Any temporary file still open is abandoned first, so a second Open throws away the unfinished
// one. The temporary file sits beside the target, so the final move is a rename within one folder.
bool AtomicFile::Open(const std::string& path) {
    Abandon();
    error_ = 0;
    if (path.empty()) {
        error_ = ENOENT;
        return false;
    }
    path_ = path;
    temp_ = path + ".tmp";
    fd_ = ::_wopen(win32::Wide(temp_).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
    // If errno was left at zero there is still a reason to report.
    if (fd_ < 0) error_ = errno != 0 ? errno : EACCES;
    return fd_ >= 0;
}

// Only the first error is kept; later failures do not overwrite it.
void AtomicFile::Fail() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

// The buffer is emptied even when the write fails. The result says whether the file is still free
// of errors.
bool AtomicFile::FlushBuffer() {
    if (error_ == 0 && !buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) Fail();
    buffer_.clear();
    return error_ == 0;
}

// Example: with 60 KiB buffered and 8 KiB arriving, 68 KiB exceeds the limit, so the 60 KiB are
// written and the 8 KiB start a new buffer. A block of 64 KiB or more goes straight to the file
// after the flush, which keeps the bytes in order.
bool AtomicFile::Write(const void* bytes, size_t size) {
    if (fd_ < 0 || error_ != 0) return false;
    if (buffer_.size() + size > kBufferBytes && !FlushBuffer()) return false;
    if (size >= kBufferBytes) {
        if (!WriteAll(fd_, static_cast<const char*>(bytes), size)) Fail();
    } else {
        buffer_.append(static_cast<const char*>(bytes), size);
    }
    return error_ == 0;
}

// The buffer is flushed first, so the offset counts every byte written so far. The range must lie
// inside the current file, and the position returns to the end afterwards so later Writes append.
bool AtomicFile::Overwrite(size_t offset, const void* bytes, size_t size) {
    if (fd_ < 0 || !FlushBuffer()) return false;
    const long long end = ::_lseeki64(fd_, 0, SEEK_END);
    if (end < 0 || (long long)(offset + size) > end || ::_lseeki64(fd_, (long long)offset, SEEK_SET) < 0) {
        Fail();
        return false;
    }
    const bool wrote = WriteAll(fd_, static_cast<const char*>(bytes), size);
    if (!wrote || ::_lseeki64(fd_, 0, SEEK_END) < 0) {
        Fail();
        return false;
    }
    return true;
}

// The order is flush, sync, close, then move. The close happens even after an earlier error. On
// any failure the temporary file is deleted and the target is left as it was.
bool AtomicFile::Commit() {
    if (fd_ < 0) return false;
    bool ok = FlushBuffer();
    if (ok && !internal::Source().SyncToDisk(fd_)) Fail();
    if (::_close(fd_) != 0) Fail();
    fd_ = -1;
    ok = error_ == 0;
    const std::wstring temp = win32::Wide(temp_);
    if (ok && !MoveFileExW(temp.c_str(), win32::Wide(path_).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error_ = ErrnoOf(GetLastError());
        ok = false;
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

// Clears the buffer even when no file is open; it is called both by the destructor and by Open.
void AtomicFile::Abandon() {
    buffer_.clear();
    if (fd_ < 0) return;
    ::_close(fd_);
    fd_ = -1;
    DeleteFileW(win32::Wide(temp_).c_str());
}

}  // namespace platform
