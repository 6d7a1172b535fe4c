#pragma once
// One line per answered request on standard output, for the operator's log
// collector: time (UTC), client address, method, path without its query
// (the game's payloads carry logins), status, bytes sent and milliseconds.
// Nothing of a request's payload or password is ever written.
#include <cstddef>
#include <string>

struct AccessEntry {
    std::string peer, method, path;
    int status = 0;
    size_t bytes = 0;
    double milliseconds = 0;
};

// The request line's method and path, the path cut at "?" and at anything
// outside printable ASCII, so a hostile path cannot forge log lines.
void ReadRequestLine(const std::string& request, std::string& method, std::string& path);
// The status of an answer's status line, 0 when there is none.
int AnswerStatus(const std::string& answer);
std::string AccessLogLine(const AccessEntry& entry, long long unixSeconds);
// Writes the line for now, whole, to standard output.
void WriteAccessLog(const AccessEntry& entry);
