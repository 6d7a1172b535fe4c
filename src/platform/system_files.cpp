// Folders and whole files by path.
#include <filesystem>
#include <system_error>

#include "platform/system.h"

namespace platform {

namespace fs = std::filesystem;

bool ChangeDir(const std::string& relativePath) {
    std::error_code error;
    const fs::path target = fs::current_path(error) / relativePath;
    if (error) return false;
    fs::current_path(target, error);
    return !error;
}

std::string CurrentDir() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? std::string() : current.string();
}

std::string ExecutableDir() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? CurrentDir() : executable.parent_path().string();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

// Only files: a folder of the same name is never removed.
bool DeleteFile(const std::string& path) {
    std::error_code error;
    if (path.empty() || fs::is_directory(fs::symlink_status(path, error))) return false;
    return fs::remove(path, error) && !error;
}

}  // namespace platform
