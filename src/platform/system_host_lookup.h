#pragma once
// Host-name look-up that gives up at a deadline. Used by the TCP side of the
// platform layer only; nothing outside src/platform/ includes this.
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <vector>

namespace platform::internal {

// One address a connection may be tried on, copied out of getaddrinfo's list.
struct HostAddress {
    int family = 0, socketType = 0, protocol = 0;
    sockaddr_storage address{};
    socklen_t length = 0;
};

// The addresses of host (a name or a numeric IPv4 or IPv6 address) at port,
// in the resolver's order; none when the look-up fails or the deadline comes first.
std::vector<HostAddress> LookUpHost(const std::string& host, int port,
                                    std::chrono::steady_clock::time_point deadline);

// While on, every look-up of a name (not of a numeric address) waits for the
// hold to end, or 5 s at most, as behind a name server that does not answer.
// Tests only, through the harness.
void HoldNameLookups(bool on);
int HeldNameLookups();  // look-ups waiting in the hold now

}  // namespace platform::internal
