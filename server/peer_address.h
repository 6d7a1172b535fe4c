#pragma once
// A client's address as text, and the group of addresses one client may
// hold: an IPv4 address is one client, while an IPv6 client is usually
// given a whole /64 and picks a new address from it at will, so the /64 is
// counted as one. An IPv4 address mapped into IPv6 is the IPv4 client.
#include <sys/socket.h>

#include <string>

// The numeric address ("192.0.2.7", "2001:db8::1"); "" for any other family.
std::string PeerText(const sockaddr_storage& address);
// The key connections are counted under: "192.0.2.7", "2001:db8:0:1::/64".
std::string PeerGroup(const sockaddr_storage& address);
// The same key from an address's text, for code that only has the text (the
// HTTP layer's request); text that is no address is its own key.
std::string PeerGroupOf(const std::string& text);
