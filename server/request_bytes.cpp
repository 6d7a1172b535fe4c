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

// The Content-Length the head announces; 0 when there is none or it is no plain number
// (the parser then refuses the request itself).
size_t AnnouncedBody(const std::string& head) {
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
                if (value > RequestBytes::kLongestBody) return value;  // too long: no need to read further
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
        bytes_.append(data, std::min(size, kLongestHead + kLongestBody - before));
        const size_t end = HeadEnd(bytes_, before < 2 ? 0 : before - 2);
        if (end == std::string::npos || end > kLongestHead) {
            if (bytes_.size() <= kLongestHead) return state_;
            bytes_.resize(kLongestHead);
            return state_ = State::HeadTooLong;
        }
        headEnd_ = end;
        bodySize_ = AnnouncedBody(bytes_.substr(0, headEnd_));
        if (bodySize_ > kLongestBody) bodySize_ = 0;
    } else {
        bytes_.append(data, std::min(size, headEnd_ + bodySize_ - std::min(bytes_.size(), headEnd_ + bodySize_)));
    }
    if (bytes_.size() >= headEnd_ + bodySize_) {
        bytes_.resize(headEnd_ + bodySize_);
        state_ = State::Complete;
    }
    return state_;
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
