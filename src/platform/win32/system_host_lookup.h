#pragma once
// Host-name look-up that gives up at a deadline, through the system's
// resolver. Used by the TCP side of this back-end only (Winsock).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <string>
#include <vector>

namespace platform::internal {

// One address a connection may be tried on, copied out of getaddrinfo's list.
struct HostAddress {
    int family = 0, socketType = 0, protocol = 0;
    sockaddr_storage address{};
    int length = 0;
};

// The addresses of host (a name or a numeric IPv4 or IPv6 address) at port,
// in the resolver's order; none when the look-up fails or the deadline comes first.
std::vector<HostAddress> LookUpHost(const std::string& host, int port,
                                    std::chrono::steady_clock::time_point deadline);

}  // namespace platform::internal
