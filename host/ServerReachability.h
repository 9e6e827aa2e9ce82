#pragma once
// The desktop's network check: the network counts as available when the game server answers,
// that is when a TCP connection to its address opens within a short time. Blocks the calling
// thread for at most the time-out.

#include <string>

struct ServerAddress {
    std::string host;
    int port = 0;
};

// Reads "host:port", "[v6-address]:port" or a base URL ("http://host:port/services/"; the
// scheme's port when the URL names none). False, with `address` untouched, when no host or no
// valid port (1 to 65535) can be read.
bool parseServerAddress(const std::string& text, ServerAddress& address);

// True when a TCP connection to the address opens within `timeoutMs` milliseconds; the
// connection is closed at once. Names are resolved with the system resolver.
bool serverAnswers(const ServerAddress& address, int timeoutMs);
