// Host-name look-up bounded by a deadline, through Winsock (started by the
// TCP side before any look-up): the resolver on a thread of its own
// (lookup_until_deadline.h); numeric addresses are read at once.
#include "platform/win32/system_host_lookup.h"
#include "platform/lookup_until_deadline.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <memory>

namespace platform::internal {
namespace {

std::vector<HostAddress> Resolve(const std::string& host, int port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    std::vector<HostAddress> found;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return found;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        HostAddress entry;
        entry.family = a->ai_family;
        entry.socketType = a->ai_socktype;
        entry.protocol = a->ai_protocol;
        std::memcpy(&entry.address, a->ai_addr, a->ai_addrlen);
        entry.length = int(a->ai_addrlen);
        found.push_back(entry);
    }
    ::freeaddrinfo(list);
    return found;
}

}  // namespace

std::vector<HostAddress> LookUpHost(const std::string& host, int port,
                                    std::chrono::steady_clock::time_point deadline) {
    if (std::chrono::steady_clock::now() >= deadline) return {};
    if (auto numeric = Resolve(host, port, AI_NUMERICHOST); !numeric.empty()) return numeric;
    auto found = std::make_shared<std::vector<HostAddress>>();
    if (!LookUpUntilDeadline([found, host, port] { *found = Resolve(host, port, 0); }, deadline)) return {};
    return std::move(*found);
}

}  // namespace platform::internal
