#pragma once
// What every harness shares: a headless platform, a scratch copy of the data
// folder, and a small reader of decisions from the fuzzer's bytes.
// Harnesses of framework readers use framework headers only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzing {

// Once per process: SDL's offscreen video and dummy audio, the manual clock,
// the process exit turned into an exception, writes that do not wait for the
// disk, and a scratch copy of the generated data folder whose game folder is
// made current.
void StartHeadless();
// StartHeadless, then a small software-drawn window at 1280x960 units with
// the framework's fonts, icons, badges and sounds loaded, as after display setup.
void StartWithDisplay();

// For LLVMFuzzerInitialize: StartWithDisplay before libFuzzer times any
// input, since on a busy machine the start alone can outlast an input's
// timeout. The launch folder stays current until the first input's
// StartWithDisplay, as libFuzzer may run the program again by a relative
// argv[0] (to merge) before that.
void OpenDisplayBeforeInputs();

std::filesystem::path DataFolder();  // the scratch "Files/"
std::filesystem::path GameFolder();  // the scratch "Files/290/"

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

// A broken promise of the code under test: says what and aborts, which
// libFuzzer records as a finding with the input that caused it.
[[noreturn]] void Finding(const std::string& what);

// Decisions taken from the front of the input, the rest left as data.
class Decisions {
public:
    Decisions(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return size_ > 0 ? (--size_, *data_++) : 0; }
    // lo to hi inclusive.
    int Between(int lo, int hi) { return lo + static_cast<int>(Byte() % static_cast<unsigned>(hi - lo + 1)); }
    std::string Rest() const { return std::string(reinterpret_cast<const char*>(data_), size_); }

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace fuzzing
