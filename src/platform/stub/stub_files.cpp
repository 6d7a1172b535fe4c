// The stub back-end's files and folders, through the C++ standard library:
// a replaced file is gathered in memory, written beside the target and
// renamed over it (no flush to the disk: the library has no call for one).
// There is no asset folder: every path is read where it is.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/system.h"
#include "platform/system_asset_folder.h"
#include "platform/system_source.h"

namespace platform {

namespace fs = std::filesystem;

bool internal::SystemSource::SyncToDisk(int) { return true; }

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
    std::ofstream probe(temp_, std::ios::binary | std::ios::trunc);
    if (!probe) {
        error_ = EACCES;
        return false;
    }
    fd_ = 0;  // open: the bytes wait in buffer_ until Commit
    return true;
}

void AtomicFile::Fail() {
    if (error_ == 0) error_ = EIO;
}

bool AtomicFile::FlushBuffer() { return error_ == 0; }

bool AtomicFile::Write(const void* bytes, size_t size) {
    if (fd_ < 0 || error_ != 0) return false;
    buffer_.append(static_cast<const char*>(bytes), size);
    return true;
}

bool AtomicFile::Overwrite(size_t offset, const void* bytes, size_t size) {
    if (fd_ < 0 || error_ != 0) return false;
    if (offset > buffer_.size() || size > buffer_.size() - offset) {
        Fail();
        return false;
    }
    buffer_.replace(offset, size, static_cast<const char*>(bytes), size);
    return true;
}

bool AtomicFile::Commit() {
    if (fd_ < 0) return false;
    fd_ = -1;
    bool ok = error_ == 0;
    if (ok) {
        std::ofstream out(temp_, std::ios::binary | std::ios::trunc);
        out.write(buffer_.data(), std::streamsize(buffer_.size()));
        out.close();
        ok = bool(out);
    }
    buffer_.clear();
    std::error_code error;
    if (ok) fs::rename(temp_, path_, error);
    if (!ok || error) {
        Fail();
        fs::remove(temp_, error);
        return false;
    }
    return true;
}

void AtomicFile::Abandon() {
    buffer_.clear();
    if (fd_ < 0) return;
    fd_ = -1;
    std::error_code error;
    fs::remove(temp_, error);
}

// The standard library cannot name the program's own file: the folder it
// was started in stands in.
std::string ExecutableDir() { return CurrentDir(); }

void UseAssetFolder(const std::string&, const std::string&) {}
std::string ReadablePath(const std::string& path) { return path; }
void internal::MirrorAssetFolder(const std::string&) {}
std::string UserDataHome() { return ""; }
std::string PlayerFilesHelp(const std::string&) { return "the Files folder beside the program.\n"; }

bool MakeFolders(const std::string& path, std::string& why) {
    std::error_code error;
    if (path.empty()) {
        why = "no folder named";
        return false;
    }
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path, error)) {
        why = path + ": " + (error ? error.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

}  // namespace platform
