/*
 * Turns a peer's socket address into text and into the key its connections are grouped under. IPv4
 * and IPv4-mapped IPv6 addresses group by the IPv4 address, and other IPv6 addresses group by
 * their /64 prefix. PeerGroupOf parses text back into a sockaddr_storage and goes through
 * PeerGroup.
 */
#include "peer_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace {

bool MappedIpv4(const in6_addr& address) {
    static const unsigned char kPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(address.s6_addr, kPrefix, sizeof kPrefix) == 0;
}

std::string Ipv4Text(const void* bytes) {
    // Starts empty, so a failed conversion yields "".
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, bytes, text, sizeof text);
    return text;
}

std::string Ipv6Text(const in6_addr& address) {
    char text[INET6_ADDRSTRLEN] = "";
    inet_ntop(AF_INET6, &address, text, sizeof text);
    return text;
}

}  // namespace

std::string PeerText(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return Ipv4Text(&reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    if (address.ss_family == AF_INET6) return Ipv6Text(reinterpret_cast<const sockaddr_in6&>(address).sin6_addr);
    return "";
}

std::string PeerGroup(const sockaddr_storage& address) {
    if (address.ss_family != AF_INET6) return PeerText(address);
    in6_addr prefix = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    // The last four bytes hold the IPv4 address.
    if (MappedIpv4(prefix)) return Ipv4Text(prefix.s6_addr + 12);
    // Zeroing the low eight bytes keeps the /64: 2001:db8:0:1::5 becomes 2001:db8:0:1::.
    std::memset(prefix.s6_addr + 8, 0, 8);
    return Ipv6Text(prefix) + "/64";
}

std::string PeerGroupOf(const std::string& text) {
    sockaddr_storage address{};
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    if (inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
    } else if (inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
    } else {
        // Text that parses as neither family is its own key.
        return text;
    }
    return PeerGroup(address);
}
