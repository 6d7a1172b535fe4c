// The read-only asset folder of an installed game, and the player's folders.
// The player's folder is laid out like the asset folder: a relative path the
// program reads is looked for where the program is, then at the same place
// under the asset folder. Writes never look there.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/system.h"
#include "platform/system_asset_folder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct AssetFolders {
    fs::path work;   // the folder that plays the role of the data folder
    fs::path asset;  // its read-only twin
};

AssetFolders& Folders() {
    static AssetFolders folders;
    return folders;
}

// The same relative path under the asset folder, or empty when the program is
// outside the player's folder (or no asset folder is set).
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
    if (!twin.empty() && fs::is_directory(twin, error)) ::mkdir(relativePath.c_str(), 0700);
}

std::string UserDataHome() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return dataHome;
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty()) {
        const passwd* entry = ::getpwuid(::getuid());
        if (entry && entry->pw_dir && entry->pw_dir[0] == '/') homeFolder = entry->pw_dir;
    }
    return homeFolder.empty() ? std::string() : homeFolder + "/.local/share";
}

std::string PlayerFilesHelp(const std::string& folderName) {
    return "the Files folder beside the program; an installed game keeps them in\n"
           "$XDG_DATA_HOME/" + folderName + " (~/.local/share/" + folderName + " when\n"
           "XDG_DATA_HOME is not set).\n";
}

bool MakeFolders(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no folder named";
        return false;
    }
    // Each missing level is made private to the player, as the base directory
    // rules ask of a data home the program creates.
    fs::path built;
    for (const fs::path& part : fs::path(path).lexically_normal()) {
        built /= part;
        if (part.empty() || part == "/") continue;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            why = built.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        why = path + ": not a folder";
        return false;
    }
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace platform
