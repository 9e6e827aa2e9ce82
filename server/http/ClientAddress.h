#pragma once
// The address of the player behind a request, for rate limits and the access log. A load
// balancer in front of the server connects from its own address and names the player in
// X-Forwarded-For; that header is believed only from the configured proxy, since anyone else
// could write any address into it.

#include <string>
#include <string_view>

namespace gameserver {

// The peer's address, or, when the peer is the trusted proxy, the last address of the
// forwarded-for header (the one that proxy appended). A header that names no address leaves
// the peer's.
std::string clientAddress(const std::string& peer, std::string_view forwardedFor,
                          const std::string& trustedProxy);

} // namespace gameserver
