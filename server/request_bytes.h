#pragma once
// One HTTP request gathered from the bytes as they arrive, in whatever
// pieces: the head up to its empty line, then a body of Content-Length bytes.
// Only a whole request is ever handed on, so nothing that waits for a slow
// client needs more than this buffer.
#include <cstddef>
#include <string>

class RequestBytes {
public:
    // The request line and headers, and any form body: the game's are far smaller.
    static constexpr size_t kLongestHead = 8192;
    static constexpr size_t kLongestBody = 4096;
    // A replay sent to "/zidedor/replay.php" by POST (kLongestReplayUpload): the one longer body.
    static constexpr size_t kLongestReplayBody = 64 * 1024;

    enum class State { Incomplete, Complete, HeadTooLong };

    // Takes the next bytes; after Complete or HeadTooLong further bytes are ignored.
    State Add(const char* data, size_t size);
    State state() const { return state_; }
    bool empty() const { return bytes_.empty(); }
    // The whole request, with every head line ending in CR LF (the game ends
    // its lines with a bare LF, which the HTTP parser refuses). A body longer
    // than its route allows is not waited for: the head alone is handed on and its
    // Content-Length gets the request refused.
    std::string Request() const;

private:
    // Takes no more of data than the announced body still needs.
    void AppendBody(const char* data, size_t size);

    std::string bytes_;
    size_t headEnd_ = 0;   // bytes of the head, its empty line included; 0 until seen
    size_t bodySize_ = 0;  // the body bytes awaited after the head
    State state_ = State::Incomplete;
};
