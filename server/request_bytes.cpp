#include "request_bytes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Where the head ends: after the first empty line, whether lines end with LF or CR LF.
// The search starts at `from`, where an earlier search over fewer bytes left off.
size_t HeadEnd(const std::string& bytes, size_t from) {
    const size_t lf = bytes.find("\n\n", from), crlf = bytes.find("\n\r\n", from);
    if (lf == std::string::npos && crlf == std::string::npos) return std::string::npos;
    if (crlf == std::string::npos || (lf != std::string::npos && lf < crlf)) return lf + 2;
    return crlf + 3;
}

// The longest body the head's route takes: a replay's POST, or any other request.
size_t LongestBodyFor(const std::string& head) {
    static const std::string method = "POST ", route = "/zidedor/replay.php";
    if (head.compare(0, method.size(), method) != 0) return RequestBytes::kLongestBody;
    const size_t targetEnd = std::min({head.find('?'), head.find(' ', method.size()), head.find('\n')});
    if (targetEnd == std::string::npos || targetEnd < method.size() + route.size() ||
        head.compare(targetEnd - route.size(), route.size(), route) != 0)
        return RequestBytes::kLongestBody;
    return RequestBytes::kLongestReplayBody;
}

// The Content-Length the head announces; 0 when there is none or it is no plain number
// (the parser then refuses the request itself).
size_t AnnouncedBody(const std::string& head, size_t longest) {
    static const std::string name = "content-length:";
    size_t line = 0;
    while (line < head.size()) {
        const size_t next = std::min(head.find('\n', line), head.size());
        if (next - line > name.size() &&
            std::equal(name.begin(), name.end(), head.begin() + static_cast<std::ptrdiff_t>(line),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            size_t at = line + name.size();
            while (at < next && (head[at] == ' ' || head[at] == '\t')) ++at;
            size_t value = 0;
            for (; at < next && std::isdigit(static_cast<unsigned char>(head[at])); ++at) {
                value = value * 10 + static_cast<size_t>(head[at] - '0');
                if (value > longest) return value;  // too long: no need to read further
            }
            return value;
        }
        line = next + 1;
    }
    return 0;
}

}  // namespace

RequestBytes::State RequestBytes::Add(const char* data, size_t size) {
    if (state_ != State::Incomplete) return state_;
    if (headEnd_ == 0) {
        // The head is looked for only in what a head of the allowed length could hold.
        const size_t before = bytes_.size();
        const size_t taken = std::min(size, kLongestHead + kLongestBody - before);
        bytes_.append(data, taken);
        const size_t end = HeadEnd(bytes_, before < 2 ? 0 : before - 2);
        if (end == std::string::npos || end > kLongestHead) {
            if (bytes_.size() <= kLongestHead) return state_;
            bytes_.resize(kLongestHead);
            return state_ = State::HeadTooLong;
        }
        headEnd_ = end;
        const std::string head = bytes_.substr(0, headEnd_);
        const size_t longest = LongestBodyFor(head);
        bodySize_ = AnnouncedBody(head, longest);
        if (bodySize_ > longest) bodySize_ = 0;
        // A replay's body may go on past what was taken while the head was looked for.
        AppendBody(data + taken, size - taken);
    } else {
        AppendBody(data, size);
    }
    if (bytes_.size() >= headEnd_ + bodySize_) {
        bytes_.resize(headEnd_ + bodySize_);
        state_ = State::Complete;
    }
    return state_;
}

void RequestBytes::AppendBody(const char* data, size_t size) {
    const size_t whole = headEnd_ + bodySize_;
    bytes_.append(data, std::min(size, whole - std::min(bytes_.size(), whole)));
}

std::string RequestBytes::Request() const {
    if (state_ != State::Complete) return {};
    std::string out;
    out.reserve(bytes_.size() + 64);
    for (size_t i = 0; i < headEnd_; ++i) {
        if (bytes_[i] == '\n' && (i == 0 || bytes_[i - 1] != '\r')) out += '\r';
        out += bytes_[i];
    }
    out.append(bytes_, headEnd_, std::string::npos);
    return out;
}
