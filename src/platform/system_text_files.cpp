// Whole files read: 8-bit text by lines, and bytes. (Writing goes through
// system_atomic_file.cpp.)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/system.h"

namespace platform {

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
