// The HTTP request behind the TCP calls: the page cannot open sockets, so the
// request the core's HTTP client writes is gathered, sent as one fetch at the
// first receive, and the reply handed back as the bytes a server would have
// sent (status line, headers, body), then "closed". The request's deadline
// aborts the fetch; the reply stops at the size asked for.
#include <emscripten.h>

#include <map>
#include <string>

#include "platform/system.h"

namespace platform {

namespace {

struct Request {
    std::string host;
    int port = 0;
    std::string sent;
    bool fetched = false;
};

std::map<Handle, Request>& Requests() {
    static std::map<Handle, Request> requests;
    return requests;
}

Handle nextHandle = 1;

// Fetches url with the method, content type and body; the reply comes back
// as a malloc'ed "HTTP/1.0 status\r\nContent-Type: ...\r\n\r\nbody" at *reply
// (its length returned), or -1 when the fetch failed or timed out.
EM_ASYNC_JS(int, heron_fetch, (const char* url, const char* method, const char* type, const char* body,
                               int bodyLength, int timeoutMs, int maxBytes, char** reply), {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), Math.max(timeoutMs, 0));
    try {
        const options = { method: UTF8ToString(method), signal: abort.signal, cache: "no-store",
                          credentials: "same-origin" };
        if (bodyLength > 0 || options.method === "POST") {
            options.body = HEAPU8.slice(body, body + bodyLength);
            const contentType = UTF8ToString(type);
            if (contentType) options.headers = { "Content-Type": contentType };
        }
        // The page's own server is asked on the page's own origin (https too).
        // The whole address, never the path alone: the game's paths begin
        // with "//", which a browser would read as another host's name.
        let address = UTF8ToString(url);
        const asked = new URL(address);
        const portOf = (where) => where.port || (where.protocol === "https:" ? "443" : "80");
        if (asked.hostname === location.hostname && (asked.port || "80") === portOf(location)) {
            address = location.origin + asked.pathname + asked.search;
        }
        const response = await fetch(address, options);
        const reader = response.body.getReader();
        const parts = [];
        let length = 0;
        while (length < maxBytes) {
            const { done, value } = await reader.read();
            if (done) break;
            parts.push(value);
            length += value.length;
        }
        // Past the limit the rest is not read, as a socket would be closed.
        if (length >= maxBytes) reader.cancel().catch(() => {});
        clearTimeout(timer);
        const lineEnd = String.fromCharCode(13, 10);
        const head = "HTTP/1.0 " + response.status + " " + response.statusText + lineEnd + "Content-Type: " +
                     (response.headers.get("Content-Type") || "") + lineEnd + lineEnd;
        const headBytes = new TextEncoder().encode(head);
        const total = Math.min(headBytes.length + length, maxBytes);
        const out = _malloc(Math.max(total, 1));
        let at = 0;
        for (const part of [headBytes].concat(parts)) {
            const take = Math.min(part.length, total - at);
            HEAPU8.set(part.subarray(0, take), out + at);
            at += take;
        }
        HEAP32[reply >> 2] = out;
        return total;
    } catch (e) {
        clearTimeout(timer);
        return -1;
    }
});

// "METHOD /path HTTP/1.0\nHeader: value\n...\n\nbody\r\n", as the core writes it.
struct ParsedRequest {
    std::string method, path, contentType, body;
};

ParsedRequest Parse(const std::string& sent) {
    ParsedRequest parsed;
    size_t at = sent.find('\n');
    const std::string first = sent.substr(0, at);
    const size_t space = first.find(' ');
    parsed.method = first.substr(0, space);
    const size_t pathEnd = space == std::string::npos ? std::string::npos : first.find(' ', space + 1);
    if (space != std::string::npos) parsed.path = first.substr(space + 1, pathEnd - space - 1);
    while (at != std::string::npos && at + 1 < sent.size()) {
        const size_t next = sent.find('\n', at + 1);
        std::string line = sent.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = next;
        if (line.empty()) break;
        const std::string name = "Content-Type: ";
        if (line.compare(0, name.size(), name) == 0) parsed.contentType = line.substr(name.size());
    }
    if (at != std::string::npos) parsed.body = sent.substr(at + 1);
    // The client ends the whole request with CR LF; it is no part of the body.
    if (parsed.body.size() >= 2 && parsed.body.compare(parsed.body.size() - 2, 2, "\r\n") == 0)
        parsed.body.resize(parsed.body.size() - 2);
    return parsed;
}

}  // namespace

TcpDeadline TcpDeadlineIn(int milliseconds) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

// No look-up and no connection yet: the fetch at the first receive does both.
Handle TcpConnect(const std::string& host, int port, TcpDeadline deadline) {
    if (host.empty() || port <= 0 || port > 65535 || std::chrono::steady_clock::now() >= deadline) return 0;
    const Handle handle = nextHandle++;
    Requests()[handle] = Request{host, port, "", false};
    return handle;
}

bool TcpSend(Handle socket, const std::string& bytes, TcpDeadline deadline) {
    const auto found = Requests().find(socket);
    if (found == Requests().end() || found->second.fetched || std::chrono::steady_clock::now() >= deadline) return false;
    found->second.sent += bytes;
    return true;
}

int TcpReceive(Handle socket, std::string& into, TcpDeadline deadline, size_t maxBytes, bool* peerClosed) {
    if (peerClosed) *peerClosed = false;
    const auto found = Requests().find(socket);
    if (found == Requests().end() || found->second.fetched) {
        if (peerClosed && found != Requests().end()) *peerClosed = true;
        return 0;
    }
    Request& request = found->second;
    request.fetched = true;
    const ParsedRequest parsed = Parse(request.sent);
    const std::string path = parsed.path.empty() || parsed.path[0] != '/' ? "/" + parsed.path : parsed.path;
    const std::string host = request.host.find(':') != std::string::npos ? "[" + request.host + "]" : request.host;
    const std::string url = "http://" + host + ":" + std::to_string(request.port) + path;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    char* reply = nullptr;
    const int cap = maxBytes > size_t(1) << 30 ? 1 << 30 : int(maxBytes);
    const int length = heron_fetch(url.c_str(), parsed.method.c_str(), parsed.contentType.c_str(), parsed.body.data(),
                                   int(parsed.body.size()), int(left.count()), cap, &reply);
    if (length < 0) return 0;
    into.append(reply, size_t(length));
    std::free(reply);
    if (peerClosed) *peerClosed = size_t(length) < maxBytes;
    return length;
}

void TcpClose(Handle socket) { Requests().erase(socket); }

}  // namespace platform
