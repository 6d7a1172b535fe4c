#include "support/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "display/assets.h"
#include "display/display_setup.h"
#include "game/heron_wren.h"
#include "platform/graphics.h"
#include "platform/testing/harness.h"
#include "platform/system.h"
#include "scores/scramble.h"

namespace fuzzing {
namespace fs = std::filesystem;

namespace {

fs::path& Base() {
    static fs::path base;
    return base;
}

void RemoveScratch() {
    std::error_code ignored;
    if (!Base().empty()) fs::remove_all(Base(), ignored);
}

// A fresh folder per process, so parallel runs never share files. It lies in
// memory where the machine has such a folder: the harnesses write and replace
// files thousands of times a second, and on a disk mounted with "discard" each
// replaced file waits for its freed blocks to be trimmed.
fs::path ScratchParent() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
    return fs::temp_directory_path();
}

fs::path MakeScratch() {
    std::string pattern = (ScratchParent() / "heron-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Finding("cannot make a scratch folder");
    return pattern;
}

bool& EnterGameFolderAtFirstInput() {
    static bool pending = false;
    return pending;
}

}  // namespace

void StartHeadless() {
    static bool started = false;
    if (started) return;
    started = true;
    // The shipped game's names and folder, plugged in as main.cpp plugs them;
    // the scrambler gets its title and week as start-up gives them.
    PlugInIdentity(HeronWrenIdentity());
    SetScrambleKeySource(GameTitle(), Identity().weekNumber);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::harness::MixAudioByHand(true);
    platform::harness::UseManualClock(100000);
    platform::harness::ThrowOnExit(true);
    // The files are written as the game writes them; only the wait for the
    // disk, which keeps them through a power cut, is left out.
    platform::harness::SkipDiskSync(true);
    Base() = MakeScratch();
    std::atexit(RemoveScratch);
    fs::copy(HERON_DATA_DIR, DataFolder(), fs::copy_options::recursive);
    // Only the shipped assets: a developer who played the built game left files beside them.
    for (const char* played : {"Setup.ini", "Debug.txt", "290/nuscores.dat", "290/crash.dat"}) {
        std::error_code ignored;
        fs::remove(DataFolder() / played, ignored);
    }
    platform::ChangeDir(GameFolder().string());
}

void StartWithDisplay() {
    static bool opened = false;
    if (opened) {
        if (std::exchange(EnterGameFolderAtFirstInput(), false)) platform::ChangeDir(GameFolder().string());
        return;
    }
    opened = true;
    StartHeadless();
    if (!platform::InitPlatform()) Finding("no offscreen video");
    platform::SelectBackend(2);
    if (!platform::OpenDisplay(160, 120, 0, 60)) Finding("the offscreen window did not open");
    platform::SetVirtualResolution(1280, 960);
    virtualWidth = 1280;
    virtualHeight = 960;
    displayReady = 1;  // no greeting chime: this is not the first start of a player
    LoadCommonAssets();
    platform::ChangeDir(GameFolder().string());
}

void OpenDisplayBeforeInputs() {
    const std::string launchFolder = platform::CurrentDir();
    StartWithDisplay();
    platform::ChangeDir(launchFolder);
    EnterGameFolderAtFirstInput() = true;
}

fs::path DataFolder() { return Base() / "Files"; }
fs::path GameFolder() { return DataFolder() / "290"; }

// With plain system calls: a file stream's buffer and locale cost more than
// the write itself, and harnesses write a file for every input.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += static_cast<size_t>(wrote);
    }
    ::close(fd);
}

// In one read of the known size: harnesses read back files after every input.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void Finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzing
