#include "scores/http_client.h"

#include "platform/system.h"

namespace {

bool KeptAsIs(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
           c == '-' || c == '.' || c == '_';
}

// "0" to "9" and "A" to "F"; anything else, lowercase included, counts 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

}  // namespace

std::string JoinReplyLines(const std::string& bytes) {
    std::string text;
    size_t pos = 0;
    while (pos < bytes.size()) {
        std::string line;
        while (pos < bytes.size()) {
            const char c = bytes[pos++];
            if (c == '\n' || c == '\0') break;
            if (c != '\r') line += c;
        }
        text += line;
        text += '\n';
    }
    if (!text.empty()) text.pop_back();
    return text;
}

int Thttp::Open(const std::string& hostName, int autoCloseFlag, int portNumber) {
    Close();
    deadline = platform::TcpDeadlineIn(kRequestTimeoutMs);
    sock = platform::TcpConnect(hostName, portNumber, deadline);
    if (sock == 0) return 0;
    host = hostName;
    port = portNumber;
    autoClose = autoCloseFlag;
    return 1;
}

// The standard asks for the port in the Host header when it is not 80, and
// for an IPv6 address (the only kind of host with a ":") in brackets.
std::string Thttp::HostHeader() const {
    const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return port == 80 ? name : name + ":" + std::to_string(port);
}

std::string Thttp::GetRequest(const std::string& path) const {
    return "GET /" + path + " HTTP/1.0\nHost: " + HostHeader() + "\nUser-Agent: " + agent + "\n\n";
}

std::string Thttp::Get(const std::string& path) { return Exchange(GetRequest(path)); }

std::string Thttp::GetBytes(const std::string& path) { return ExchangeBytes(GetRequest(path)); }

std::string Thttp::PostBytes(const std::string& path, const std::string& body) {
    return Exchange("POST /" + path + " HTTP/1.0\nHost: " + HostHeader() + "\nUser-Agent: " + agent +
                    "\nContent-Length: " + std::to_string(body.size()) +
                    "\nContent-Type: application/octet-stream\n\n" + body);
}

std::string Thttp::Post(const std::string& path, const std::vector<std::string>& names,
                        const std::vector<std::string>& values) {
    std::string body;
    for (size_t i = 0; i < names.size(); ++i) {
        body += UrlEncode(names[i]) + "=" + UrlEncode(i < values.size() ? values[i] : std::string()) + "&";
    }
    if (!body.empty()) body.pop_back();
    return Exchange("POST /" + path + " HTTP/1.0\nHost: " + HostHeader() + "\nUser-Agent: " + agent +
                    "\nContent-Length: " + std::to_string(body.size()) +
                    "\nContent-Type: application/x-www-form-urlencoded\n\n" + body);
}

std::string Thttp::Exchange(const std::string& request) { return JoinReplyLines(ExchangeBytes(request)); }

// Writes the request as one line (CR LF after it) and reads until the server
// closes. A server that neither answers nor closes in time, or a connection
// that is not open, gives the empty reply: the request failed.
std::string Thttp::ExchangeBytes(const std::string& request) {
    std::string bytes;
    bool closedByServer = false;
    if (sock != 0 && platform::TcpSend(sock, request + "\r\n", deadline)) {
        platform::TcpReceive(sock, bytes, deadline, kMaxReplyBytes, &closedByServer);
    }
    // A reply that reached the size cap is kept as far as it came.
    if (!closedByServer && bytes.size() < kMaxReplyBytes) bytes.clear();
    if (autoClose != 0) Close();
    return bytes;
}

void Thttp::Close() {
    if (sock != 0) platform::TcpClose(sock);
    sock = 0;
}

std::string Thttp::UrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A "%" without two characters after it is copied as it stands.
std::string Thttp::UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(16 * HexDigit(text[i + 1]) + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
