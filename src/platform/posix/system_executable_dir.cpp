// The folder of the running program, from the link Linux keeps to its file.
#include <filesystem>
#include <system_error>

#include "platform/system.h"

namespace platform {

std::string ExecutableDir() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? CurrentDir() : executable.parent_path().string();
}

}  // namespace platform
