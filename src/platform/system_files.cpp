// Folders and whole files by path.
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/system.h"
#include "platform/system_asset_folder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Folder changes come in pairs: into a folder, later ".." back out. When the
// way in failed (a missing "Files/", game folder or "Common/"), the matching way
// out must not climb out of the folder the program stayed in, or every pair
// would take it one level further up the disk. So each way in is remembered,
// and a ".." after one that failed stays where it is.
std::vector<bool>& WaysIn() {
    static std::vector<bool> entered;  // true: the change really happened
    return entered;
}
constexpr size_t kWaysInRemembered = 64;

bool IsWayOut(const std::string& path) { return path == ".." || path == "../"; }

}  // namespace

bool ChangeDir(const std::string& relativePath) {
    std::vector<bool>& waysIn = WaysIn();
    if (IsWayOut(relativePath) && !waysIn.empty()) {
        const bool entered = waysIn.back();
        waysIn.pop_back();
        if (!entered) return false;
    }
    // The system resolves a relative path from the current folder itself, so
    // the folder's name is never asked for (an empty path stays put).
    if (!IsWayOut(relativePath)) internal::MirrorAssetFolder(relativePath);
    std::error_code error;
    fs::current_path(relativePath.empty() ? fs::path(".") : fs::path(relativePath), error);
    if (fs::path(relativePath).is_absolute()) {
        waysIn.clear();  // a fresh start: nothing to come back out of
    } else if (!IsWayOut(relativePath)) {
        if (waysIn.size() == kWaysInRemembered) waysIn.erase(waysIn.begin());
        waysIn.push_back(!error);
    }
    return !error;
}

std::string CurrentDir() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? std::string() : current.string();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(ReadablePath(path), error);
}

// Only files: a folder of the same name is never removed.
bool DeleteFile(const std::string& path) {
    std::error_code error;
    if (path.empty() || fs::is_directory(fs::symlink_status(path, error))) return false;
    return fs::remove(path, error) && !error;
}

}  // namespace platform
