/*
 * Picks the address a request is counted under, falling back to the peer whenever the header
 * cannot be used.
 */
#include "server/http/ClientAddress.h"

#include <arpa/inet.h>

namespace gameserver {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool isAddress(std::string_view text) {
    // INET6_ADDRSTRLEN counts the terminating zero, so a text of that length is already too long.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return false;
    std::string copy(text);
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, copy.c_str(), bytes) == 1 || inet_pton(AF_INET6, copy.c_str(), bytes) == 1;
}

} // namespace

std::string clientAddress(const std::string& peer, std::string_view forwardedFor,
                          const std::string& trustedProxy) {
    if (trustedProxy.empty() || peer != trustedProxy) return peer;
    std::size_t comma = forwardedFor.rfind(',');
    // "a, b" yields "b". An entry with a port does not parse, which leaves the peer's address.
    std::string_view last = trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    return isAddress(last) ? std::string(last) : peer;
}

} // namespace gameserver
