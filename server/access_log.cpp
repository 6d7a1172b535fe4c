/*
 * Turns one answered request into one log line: ReadRequestLine takes method and path from the raw
 * request, AnswerStatus reads the reply's status code, and AccessLogLine joins them with a UTC
 * time, peer, bytes and milliseconds. WriteAccessLog prints that line under a lock, so lines from
 * several callers never mix.
 */
#include "access_log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

// Printable ASCII without spaces, at most 200 characters: what a log line may carry from a client.
std::string Printable(const std::string& text, size_t from, size_t to) {
    std::string out;
    // Stops at the first space, control or non-ASCII byte, so "/a b" logs as "/a".
    for (size_t i = from; i < to && i < text.size() && out.size() < 200; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= ' ' || c >= 127) break;
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

void ReadRequestLine(const std::string& request, std::string& method, std::string& path) {
    const size_t space = request.find(' ');
    // Either find may give npos; min keeps the first line end found.
    const size_t lineEnd = std::min(request.find('\r'), request.find('\n'));
    method = Printable(request, 0, std::min(space, lineEnd));
    if (method.size() > 10) method = method.substr(0, 10);
    path.clear();
    // With no space on the first line, all of it went to method and path stays empty.
    if (space == std::string::npos || space > lineEnd) return;
    const size_t query = request.find('?', space + 1);
    path = Printable(request, space + 1, std::min(query, lineEnd));
}

int AnswerStatus(const std::string& answer) {
    // "HTTP/1.x NNN"
    if (answer.size() < 12 || answer.compare(0, 5, "HTTP/") != 0) return 0;
    int status = 0;
    // Indexes 9 to 11 follow "HTTP/1.x ", so "HTTP/1.0 404 Not Found" gives 404.
    for (size_t i = 9; i < 12; ++i) {
        if (answer[i] < '0' || answer[i] > '9') return 0;
        status = status * 10 + (answer[i] - '0');
    }
    return status;
}

std::string AccessLogLine(const AccessEntry& e, long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    char tail[64];
    std::snprintf(tail, sizeof tail, " %d %zu %.1fms", e.status, e.bytes, e.milliseconds);
    // An empty field prints as "-", so every line keeps the same count of space-separated fields.
    return std::string(when) + " " + (e.peer.empty() ? "-" : e.peer) + " " + (e.method.empty() ? "-" : e.method) +
           " " + (e.path.empty() ? "-" : e.path) + tail;
}

void WriteAccessLog(const AccessEntry& entry) {
    const std::string line = AccessLogLine(entry, static_cast<long long>(std::time(nullptr))) + "\n";
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
