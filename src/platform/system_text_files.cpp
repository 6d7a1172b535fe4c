// Whole files: 8-bit text read and written by lines, and bytes written aside
// then renamed into place.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/system.h"
#include "platform/system_source.h"

namespace platform {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Makes a finished rename survive a power cut; failure here loses nothing.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    internal::Source().SyncToDisk(fd);
    ::close(fd);
}

}  // namespace

bool internal::SystemSource::SyncToDisk(int fd) { return ::fsync(fd) == 0; }

bool ForEachTextLine(const std::string& path, size_t maxChars,
                     const std::function<void(const std::string&)>& onLine) {
    std::FILE* file = std::fopen(ReadablePath(path).c_str(), "rb");
    if (!file) return false;
    // Readers read at least one line, so an empty file is one empty line; a
    // line end at the very end of the file starts no further line.
    std::string line;
    bool lineOpen = true;
    // One byte more than is read, for a NUL after the bytes read: then
    // strcspn finds the next line end, NUL or carriage return in one call,
    // and the characters before it are taken as one piece.
    char buffer[65536 + 1];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer - 1, file)) > 0) {
        buffer[got] = '\0';
        const char* at = buffer;
        const char* const end = buffer + got;
        while (at < end) {
            const size_t run = std::strcspn(at, "\r\n");
            line.append(at, std::min(run, maxChars - line.size()));
            at += run;
            if (run > 0) lineOpen = true;
            if (at == end) break;
            if (*at == '\r') {
                lineOpen = true;  // dropped, but the line has begun
            } else {
                onLine(line);
                line.clear();
                lineOpen = false;
            }
            ++at;
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    if (lineOpen) onLine(line);
    return true;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    const bool ok = ForEachTextLine(path, std::string::npos, [&lines](const std::string& line) {
        lines.push_back(line);
    });
    if (!ok) lines.clear();
    return ok;
}

bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return WriteFileAtomic(path, bytes);
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && internal::Source().SyncToDisk(fd);
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

FileRead ReadFileBytes(const std::string& path, size_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(ReadablePath(path).c_str(), "rb");
    if (!file) return FileRead::Missing;
    char buffer[65536];
    size_t got;
    FileRead result = FileRead::Read;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (got > maxBytes - bytes.size()) {
            result = FileRead::TooLarge;
            break;
        }
        bytes.append(buffer, got);
    }
    if (result == FileRead::Read && std::ferror(file)) result = FileRead::Failed;
    std::fclose(file);
    if (result != FileRead::Read) bytes.clear();
    return result;
}

}  // namespace platform
