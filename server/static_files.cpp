#include "static_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The largest file served: the game's data package is a few megabytes.
constexpr std::uintmax_t kLargestFile = 64ull << 20;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding once; false on a broken escape. The query is cut off first.
bool Decoded(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += char(high * 16 + low);
        i += 2;
    }
    return true;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether path lies inside root (both real paths, without links).
bool Inside(const std::string& root, const std::string& path) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

}  // namespace

StaticFiles::StaticFiles(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (!error && fs::is_directory(real, error)) root_ = real.string();
}

std::string StaticFiles::Resolve(const std::string& root, const std::string& urlPath) {
    if (root.empty() || urlPath.empty() || urlPath[0] != '/') return "";
    std::string path;
    if (!Decoded(urlPath.substr(0, urlPath.find('?')), path)) return "";
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return "";
    if (path == "/") path = "/index.html";
    // Every part a plain name: no empty part (an absolute path hidden after
    // "//"), no "." or "..", nothing hidden.
    std::string relative;
    size_t at = 1;
    while (at <= path.size()) {
        const size_t end = path.find('/', at);
        const std::string part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (part.empty() || part[0] == '.') return "";
        relative += "/" + part;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return root + relative;
}

std::string StaticFiles::ContentTypeOf(const std::string& file) {
    if (EndsWith(file, ".html")) return "text/html; charset=utf-8";
    if (EndsWith(file, ".js")) return "text/javascript";
    if (EndsWith(file, ".wasm")) return "application/wasm";
    if (EndsWith(file, ".css")) return "text/css";
    if (EndsWith(file, ".png")) return "image/png";
    if (EndsWith(file, ".txt") || EndsWith(file, ".md")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

StaticAnswer StaticFiles::Answer(const std::string& urlPath, const std::string& ifNoneMatch) const {
    StaticAnswer answer;
    answer.body = "NOT HERE";
    const std::string file = Resolve(root_, urlPath);
    if (file.empty()) return answer;
    // The file's real path must still lie inside: a link may point anywhere.
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    if (error || !Inside(root_, real.string()) || !fs::is_regular_file(real, error)) return answer;
    struct stat status {};
    if (::stat(real.c_str(), &status) != 0 || std::uintmax_t(status.st_size) > kLargestFile) return answer;
    // Names carry no version: the browser asks again each time and gets a
    // short 304 while the file is the same.
    answer.cacheControl = "no-cache";
    answer.etag = "\"" + std::to_string(status.st_size) + "-" + std::to_string(status.st_mtim.tv_sec) + "-" +
                  std::to_string(status.st_mtim.tv_nsec) + "\"";
    answer.contentType = ContentTypeOf(real.string());
    if (!ifNoneMatch.empty() && ifNoneMatch == answer.etag) {
        answer.status = 304;
        answer.body.clear();
        return answer;
    }
    std::ifstream in(real, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) return answer;
    answer.status = 200;
    answer.body = bytes.str();
    return answer;
}
