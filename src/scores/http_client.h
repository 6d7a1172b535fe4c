#pragma once
// A minimal HTTP/1.0 client: one GET or POST per connection, the reply read
// until the server closes, returned with its header lines. Header lines end
// with a bare line feed; the written request line ends with CR LF.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/types.h"

class Thttp {
public:
    platform::Handle sock = 0;  // the platform's sockets are byte streams already, so one handle serves both
    std::string host;           // sent in the Host header
    std::string agent = "CometThttp/1.0";
    int autoClose = 0;  // not 0: Get and Post close after reading the reply
    int port = 80;      // the port the last Open connected to
    // Set by Open: the look-up, the connection, the request and the reply
    // must all be done by then.
    platform::TcpDeadline deadline{};

    Thttp() = default;
    ~Thttp() { Close(); }
    Thttp(const Thttp&) = delete;
    Thttp& operator=(const Thttp&) = delete;

    // 1 on success, 0 on failure (host and autoClose then keep their values).
    int Open(const std::string& hostName, int autoCloseFlag, int portNumber = 80);
    std::string Get(const std::string& path);
    // names and values are used pairwise.
    std::string Post(const std::string& path, const std::vector<std::string>& names,
                     const std::vector<std::string>& values);
    // A body of bytes (a file) sent as it is.
    std::string PostBytes(const std::string& path, const std::string& body);
    // The reply's bytes exactly as they came, for a reply that is a file;
    // empty when the request failed.
    std::string GetBytes(const std::string& path);
    void Close();

    static std::string UrlEncode(const std::string& text);
    static std::string UrlDecode(const std::string& text);

    // One request, from the name's look-up to the reply's end, costs at most
    // this long; a reply that has not ended by then counts as no reply.
    static constexpr int kRequestTimeoutMs = 5000;
    // No reply of the score service comes near this; more is dropped.
    static constexpr size_t kMaxReplyBytes = 1 << 20;

private:
    std::string Exchange(const std::string& request);
    std::string ExchangeBytes(const std::string& request);
    std::string GetRequest(const std::string& path) const;
    std::string HostHeader() const;
};

// Lines as the stream gives them: up to a line feed, a zero byte or the end,
// carriage returns dropped; each followed by "\n", the last one's removed.
std::string JoinReplyLines(const std::string& bytes);
