// Files replaced whole, through the system's calls: the temporary file is
// written with write(2) and flushed with fsync, then rename(2) replaces the
// target in one step and an fsync of the folder makes the new name last.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/system.h"
#include "platform/system_source.h"

namespace platform {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

bool WriteAll(int fd, const char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// A failure here loses nothing: the file is already in place, only not yet
// certain to outlive a power cut.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    internal::Source().SyncToDisk(fd);
    ::close(fd);
}

}  // namespace

bool internal::SystemSource::SyncToDisk(int fd) { return ::fsync(fd) == 0; }

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(const std::string& path) {
    Abandon();
    error_ = 0;
    if (path.empty()) {
        error_ = ENOENT;
        return false;
    }
    path_ = path;
    temp_ = path + ".tmp";
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = errno;
    return fd_ >= 0;
}

void AtomicFile::Fail() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

bool AtomicFile::FlushBuffer() {
    if (error_ == 0 && !buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) Fail();
    buffer_.clear();
    return error_ == 0;
}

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

bool AtomicFile::Overwrite(size_t offset, const void* bytes, size_t size) {
    if (fd_ < 0 || !FlushBuffer()) return false;
    const char* from = static_cast<const char*>(bytes);
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::pwrite(fd_, from + done, size - done, off_t(offset + done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            Fail();
            return false;
        }
        done += size_t(wrote);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (fd_ < 0) return false;
    bool ok = FlushBuffer();
    if (ok && !internal::Source().SyncToDisk(fd_)) Fail();
    // A full disk may show only now, when the last blocks are written out.
    if (::close(fd_) != 0) Fail();
    fd_ = -1;
    ok = error_ == 0;
    if (ok && std::rename(temp_.c_str(), path_.c_str()) != 0) {
        Fail();
        ok = false;
    }
    if (!ok) {
        ::unlink(temp_.c_str());
        return false;
    }
    SyncFolderOf(path_);
    return true;
}

void AtomicFile::Abandon() {
    buffer_.clear();
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
}

}  // namespace platform
