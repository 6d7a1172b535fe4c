// Text files kept open and written line by line (the log). Every line is
// flushed at once, so a crash keeps everything logged before it.
#include <cstdio>
#include <map>

#include "platform/system.h"

namespace platform {
namespace {

struct Writers {
    std::map<Handle, std::FILE*> open;
    Handle last = 0;
};

Writers& State() {
    static Writers writers;
    return writers;
}

std::FILE* Find(Handle writer) {
    const auto found = State().open.find(writer);
    return found == State().open.end() ? nullptr : found->second;
}

}  // namespace

Handle OpenTextWriter(const std::string& path) {
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    const Handle handle = ++State().last;
    State().open[handle] = file;
    return handle;
}

void WriteTextLine(Handle writer, const std::string& line) {
    std::FILE* file = Find(writer);
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fflush(file);
}

void CloseTextWriter(Handle writer) {
    std::FILE* file = Find(writer);
    if (!file) return;
    std::fclose(file);
    State().open.erase(writer);
}

}  // namespace platform
