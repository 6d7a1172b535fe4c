// The program's own folder, the read-only asset folder of an unpacked game and
// the player's folders, with wide-character paths at every call of Windows'.
//
// Where the player's files live: beside the program when its folder holds the
// portable-install marker (kPortableMarker) and can be written to, else under
// %APPDATA%. The game's data folder logic adds its own folder name to either.
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/system.h"
#include "platform/system_asset_folder.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPortableMarker = "portable.txt";

// Paths go through wide text, so UTF-8 names survive. Utf8Of uses generic_wstring, so separators
// come back as forward slashes.
fs::path PathOf(const std::string& utf8) { return fs::path(win32::Wide(utf8)); }
std::string Utf8Of(const fs::path& path) { return win32::Utf8(path.generic_wstring()); }

struct AssetFolders {
    fs::path work;
    fs::path asset;
};

// A single instance, set by UseAssetFolder and read by AssetTwin.
AssetFolders& Folders() {
    static AssetFolders folders;
    return folders;
}

// Example: work folder C:\game, current folder C:\game\levels and path "a.png" give "levels", then
// asset\levels\a.png. The result is empty for absolute paths, when no asset folder is set, or when
// the current folder lies outside the work folder (the relative form is empty or starts with
// "..").
fs::path AssetTwin(const std::string& path) {
    const AssetFolders& folders = Folders();
    if (folders.asset.empty() || path.empty() || PathOf(path).is_absolute()) return {};
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error) return {};
    const fs::path inside = here.lexically_relative(folders.work);
    if (inside.empty() || *inside.begin() == "..") return {};
    return (folders.asset / inside / PathOf(path)).lexically_normal();
}

// A file made and removed again: the folder's permissions say less than
// trying, under Program Files' virtualisation and read-only media alike.
bool CanWriteIn(const fs::path& folder) {
    // CREATE_NEW fails if the probe already exists, and FILE_FLAG_DELETE_ON_CLOSE removes it at
    // CloseHandle. On failure, CreateFileW's error is left for GetLastError, which MakeFolders
    // reports.
    const fs::path probe = folder / L"write-test.tmp";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Trailing line breaks and full stops are trimmed so the text fits after "path: ". A code with no
// system text becomes "error N".
std::string SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? win32::Utf8(text) : "error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace

// When the buffer is too small the name is cut short and the full size is returned, so the buffer
// doubles (260, 520, ...) until the length fits. Failure falls back to the current folder.
std::string ExecutableDir() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return CurrentDir();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Utf8Of(fs::path(path).parent_path());
}

// Both folders are cleared first. If either one cannot be canonicalised, both stay empty, and
// AssetTwin then finds nothing.
void UseAssetFolder(const std::string& workFolder, const std::string& assetFolder) {
    std::error_code error;
    AssetFolders& folders = Folders();
    folders = {};
    if (workFolder.empty() || assetFolder.empty()) return;
    folders.work = fs::weakly_canonical(PathOf(workFolder), error);
    if (error) folders.work.clear();
    folders.asset = fs::weakly_canonical(PathOf(assetFolder), error);
    if (error || folders.work.empty()) folders = {};
}

// An existing path is returned as given. Otherwise the asset twin is used if it exists; failing
// that, the original path comes back so the caller's error names what was asked for.
std::string ReadablePath(const std::string& path) {
    std::error_code error;
    if (path.empty() || fs::exists(PathOf(path), error)) return path;
    const fs::path twin = AssetTwin(path);
    return !twin.empty() && fs::exists(twin, error) ? Utf8Of(twin) : path;
}

// Creates just this one folder, not its parents, and only when the asset twin is a folder; a
// failed CreateDirectoryW is ignored.
void internal::MirrorAssetFolder(const std::string& relativePath) {
    std::error_code error;
    if (relativePath.empty() || fs::exists(PathOf(relativePath), error)) return;
    const fs::path twin = AssetTwin(relativePath);
    if (!twin.empty() && fs::is_directory(twin, error)) CreateDirectoryW(PathOf(relativePath).c_str(), nullptr);
}

// Portable use needs a known program folder, the marker as a regular file, and a successful write
// probe. Otherwise Roaming AppData is used (created if missing), then the APPDATA variable; if
// both fail the result is empty.
std::string UserDataHome() {
    const std::string program = ExecutableDir();
    const fs::path programFolder = PathOf(program);
    const fs::path marker = programFolder / PathOf(kPortableMarker);
    std::error_code error;
    if (!program.empty() && fs::is_regular_file(marker, error) && CanWriteIn(programFolder)) return program;
    wchar_t* roaming = nullptr;
    std::string home;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) == S_OK && roaming)
        home = Utf8Of(fs::path(roaming));
    CoTaskMemFree(roaming);
    if (home.empty()) {
        const wchar_t* appData = _wgetenv(L"APPDATA");
        if (appData && *appData) home = Utf8Of(fs::path(appData));
    }
    return home;
}

std::string PlayerFilesHelp(const std::string& folderName) {
    return "the folder " + folderName + " beside the program while " + kPortableMarker + " is there and\n"
           "that folder can be written to, else in %APPDATA%\\" + folderName + ". A build\n"
           "run from its own folder keeps them in the Files folder beside it.\n";
}

// Example: "C:\a\b" splits into "C:", "\", "a" and "b". The root parts are skipped while built has
// no relative path, then C:\a and C:\a\b are created. A folder that already exists is not an
// error. After that, the path must be a folder and must pass the write probe.
bool MakeFolders(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no folder named";
        return false;
    }
    fs::path built;
    for (const fs::path& part : PathOf(path).lexically_normal()) {
        built /= part;
        if (part.empty() || part == L"/" || part == L"\\" || !built.has_relative_path()) continue;
        if (!CreateDirectoryW(built.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            why = Utf8Of(built) + ": " + SystemMessage(GetLastError());
            return false;
        }
    }
    std::error_code error;
    if (!fs::is_directory(PathOf(path), error)) {
        why = path + ": not a folder";
        return false;
    }
    if (!CanWriteIn(PathOf(path))) {
        why = path + ": " + SystemMessage(GetLastError());
        return false;
    }
    return true;
}

}  // namespace platform
