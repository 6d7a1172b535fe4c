// The per-address connection cap counts an IPv4 address, or an IPv6 /64, as
// one client: a client that takes a new IPv6 address for each connection
// still meets the cap.
#include "peer_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <string>

namespace {

sockaddr_storage Address(const std::string& text) {
    sockaddr_storage address{};
    if (text.find(':') == std::string::npos) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        EXPECT_EQ(inet_pton(AF_INET, text.c_str(), &v4.sin_addr), 1) << text;
    } else {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr), 1) << text;
    }
    return address;
}

TEST(PeerAddressTest, AnIpv6SixtyFourIsOneClientAndAnIpv4AddressIsOne) {
    const struct {
        const char *a, *b;
        bool sameClient;
    } cases[] = {
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:fffe", true},  // one /64, any interface part
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},                  // the next /64
        {"2001:db8:1:2::1", "2001:db9:1:2::1", false},
        {"192.0.2.7", "192.0.2.7", true},
        {"192.0.2.7", "192.0.2.8", false},                                // IPv4 neighbours are other clients
        {"::ffff:192.0.2.7", "192.0.2.7", true},                         // an IPv4 client on a dual-stack socket
        {"::ffff:192.0.2.7", "::ffff:192.0.2.8", false},                 // ... not all IPv4 clients as one
        {"::1", "::2", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PeerGroup(Address(c.a)) == PeerGroup(Address(c.b)), c.sameClient) << c.a << " and " << c.b;
    }
    EXPECT_EQ(PeerGroup(Address("2001:db8:1:2:3:4:5:6")), "2001:db8:1:2::/64");
    EXPECT_EQ(PeerText(Address("2001:db8:1:2:3:4:5:6")), "2001:db8:1:2:3:4:5:6");  // logs keep the whole address
    EXPECT_EQ(PeerGroup(Address("192.0.2.7")), "192.0.2.7");
}

// The request limiter, the check queue's share and the registration share see
// only the request's address text: they count the same clients as the cap.
TEST(PeerAddressTest, TheTextOfAnAddressGivesTheSameClientAsTheAddress) {
    for (const char* text : {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::1", "::ffff:192.0.2.7", "192.0.2.7", "::1"}) {
        EXPECT_EQ(PeerGroupOf(text), PeerGroup(Address(text))) << text;
    }
    for (const char* notAnAddress : {"", "local", "2001:db8::1::2", "192.0.2.256"}) {
        EXPECT_EQ(PeerGroupOf(notAnAddress), notAnAddress);
    }
}

}  // namespace
