// The browser back-end's files. The game's data is packed read-only under
// /heron/share; the player's folder, /heron/player, lives in the page's
// IndexedDB (emscripten's IDBFS, loaded before the program starts: see
// page/pre.js). A replaced file is gathered in memory, written beside the
// target, renamed over it and then the folder is written through to
// IndexedDB, so a reload or a closed tab loses nothing that was saved. A
// refused or full store is said on the page; the game goes on with its files
// for this visit. Pictures and GIFs are also handed to the player as downloads.
#include <emscripten.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/system.h"
#include "platform/system_asset_folder.h"
#include "platform/system_source.h"

namespace platform {

// A page has no program file: the folder it starts in stands in.
std::string ExecutableDir() { return CurrentDir(); }

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlayerFolder = "/heron/player";

// Writes the player's folder through to IndexedDB and waits for it; the page
// shows why when the store refuses.
EM_ASYNC_JS(int, heron_sync_files, (), {
    if (!Module["heronSyncFiles"]) return 1;
    return await Module["heronSyncFiles"]();
});

EM_JS(void, heron_download, (const char* name, const char* bytes, int length), {
    if (Module["heronDownload"]) Module["heronDownload"](UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});

bool EndsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the player keeps of their own: screenshots and GIFs.
bool HandedToPlayer(const std::string& path) { return EndsWith(path, ".png") || EndsWith(path, ".gif"); }

struct AssetFolders {
    fs::path work;
    fs::path asset;
};

AssetFolders& Folders() {
    static AssetFolders folders;
    return folders;
}

fs::path AssetTwin(const std::string& path) {
    const AssetFolders& folders = Folders();
    if (folders.asset.empty() || path.empty() || fs::path(path).is_absolute()) return {};
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error) return {};
    const fs::path inside = here.lexically_relative(folders.work);
    if (inside.empty() || *inside.begin() == "..") return {};
    return (folders.asset / inside / path).lexically_normal();
}

}  // namespace

// Files here have no disk of their own to wait for; IndexedDB is written
// after the rename, in Commit.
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
    std::error_code error;
    if (ok) fs::rename(temp_, path_, error);
    if (!ok || error) {
        buffer_.clear();
        Fail();
        fs::remove(temp_, error);
        return false;
    }
    if (HandedToPlayer(path_)) heron_download(fs::path(path_).filename().c_str(), buffer_.data(), int(buffer_.size()));
    buffer_.clear();
    // The file is in place for this visit whatever IndexedDB says; the page
    // tells the player when it could not keep it for the next.
    heron_sync_files();
    return true;
}

void AtomicFile::Abandon() {
    buffer_.clear();
    if (fd_ < 0) return;
    fd_ = -1;
    std::error_code error;
    fs::remove(temp_, error);
}

void UseAssetFolder(const std::string& workFolder, const std::string& assetFolder) {
    std::error_code error;
    AssetFolders& folders = Folders();
    folders = {};
    if (workFolder.empty() || assetFolder.empty()) return;
    folders.work = fs::weakly_canonical(workFolder, error);
    if (error) folders.work.clear();
    folders.asset = fs::weakly_canonical(assetFolder, error);
    if (error || folders.work.empty()) folders = {};
}

std::string ReadablePath(const std::string& path) {
    std::error_code error;
    if (path.empty() || fs::exists(path, error)) return path;
    const fs::path twin = AssetTwin(path);
    return !twin.empty() && fs::exists(twin, error) ? twin.string() : path;
}

void internal::MirrorAssetFolder(const std::string& relativePath) {
    std::error_code error;
    if (relativePath.empty() || fs::exists(relativePath, error)) return;
    const fs::path twin = AssetTwin(relativePath);
    if (!twin.empty() && fs::is_directory(twin, error)) fs::create_directory(relativePath, error);
}

std::string UserDataHome() { return kPlayerFolder; }
std::string PlayerFilesHelp(const std::string&) { return "the browser's storage for the page's site.\n"; }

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
