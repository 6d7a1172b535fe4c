/*
 * Creates a per-test folder under the system temp directory and makes it current; the destructor
 * makes the earlier folder current again, then deletes the test folder.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <string>
#include <unistd.h>

#include "platform/system.h"

namespace testing_support {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    previous_ = std::filesystem::current_path();
    path_ = std::filesystem::temp_directory_path() /
            ("heron-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    platform::ChangeDir(path_.string());  // absolute: forgets earlier folder changes
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    platform::ChangeDir(previous_.string());
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
