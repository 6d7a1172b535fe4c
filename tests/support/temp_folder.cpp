#include "support/temp_folder.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace testing_support {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    previous_ = std::filesystem::current_path();
    path_ = std::filesystem::temp_directory_path() /
            ("heron-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
