// Whole files saved at once, on whichever back-end's AtomicFile.
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/system.h"

namespace platform {

// Short-circuits: Write runs only after Open succeeds, and Commit only after Write does, so any
// failing step returns false.
bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
    AtomicFile file;
    return file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

// Every line, the last included, ends in CR LF: {"a", "b"} gives "a\r\nb\r\n", and an empty list
// writes an empty file.
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return WriteFileAtomic(path, bytes);
}

}  // namespace platform
