#include "static_files.h"

#include <sys/stat.h>

#include <algorithm>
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

// A plain file inside root, no larger than the largest served: its status.
bool ServableFile(const std::string& root, const std::string& file, fs::path& real, struct stat& status) {
    std::error_code error;
    real = fs::canonical(file, error);
    if (error || !Inside(root, real.string()) || !fs::is_regular_file(real, error)) return false;
    return ::stat(real.c_str(), &status) == 0 && std::uintmax_t(status.st_size) <= kLargestFile;
}

bool NotOlder(const struct stat& file, const struct stat& than) {
    return file.st_mtim.tv_sec > than.st_mtim.tv_sec ||
           (file.st_mtim.tv_sec == than.st_mtim.tv_sec && file.st_mtim.tv_nsec >= than.st_mtim.tv_nsec);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace

bool StaticFiles::AcceptsGzip(const std::string& acceptEncoding) {
    size_t at = 0;
    while (at <= acceptEncoding.size()) {
        const size_t end = std::min(acceptEncoding.find(',', at), acceptEncoding.size());
        const std::string item = acceptEncoding.substr(at, end - at);
        at = end + 1;
        const size_t semicolon = item.find(';');
        if (Lowered(Trimmed(item.substr(0, semicolon))) != "gzip") continue;
        if (semicolon == std::string::npos) return true;
        // "q=0", "q=0.0", "q=0.000": refused; any other weight takes it.
        const std::string weight = Lowered(Trimmed(item.substr(semicolon + 1)));
        if (weight.rfind("q=", 0) != 0) return true;
        const std::string value = Trimmed(weight.substr(2));
        return value.find_first_not_of("0.") != std::string::npos || value.empty();
    }
    return false;
}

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

StaticAnswer StaticFiles::Answer(const std::string& urlPath, const std::string& ifNoneMatch,
                                 const std::string& acceptEncoding) const {
    StaticAnswer answer;
    answer.body = "NOT HERE";
    const std::string file = Resolve(root_, urlPath);
    if (file.empty()) return answer;
    // The file's real path must still lie inside: a link may point anywhere.
    fs::path real;
    struct stat status {};
    if (!ServableFile(root_, file, real, status)) return answer;
    answer.contentType = ContentTypeOf(real.string());
    // The compressed copy stands in only when it is as new as the file, so a
    // rebuilt page is never answered with the last build's bytes.
    fs::path packed;
    struct stat packedStatus {};
    if (AcceptsGzip(acceptEncoding) && ServableFile(root_, file + ".gz", packed, packedStatus) &&
        NotOlder(packedStatus, status)) {
        real = packed;
        status = packedStatus;
        answer.contentEncoding = "gzip";
    }
    // Names carry no version: the browser asks again each time and gets a
    // short 304 while the file is the same.
    answer.cacheControl = "no-cache";
    answer.etag = "\"" + std::to_string(status.st_size) + "-" + std::to_string(status.st_mtim.tv_sec) + "-" +
                  std::to_string(status.st_mtim.tv_nsec) + (answer.contentEncoding.empty() ? "" : "-gz") + "\"";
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
