#pragma once
// What one connection may cost the server, and what all of them may. Each is a command-line
// setting; the defaults keep a phone on a slow network served and a hostile client cheap.

#include <chrono>
#include <cstddef>
#include <string>

namespace gameserver {

struct FrontLimits {
    using Duration = std::chrono::milliseconds;
    // From a request's first byte to the end of its header.
    Duration headerDeadline{10'000};
    // From the end of the header to the end of the body (and for writing an answer out).
    Duration bodyDeadline{30'000};
    // How long a connection may wait for its next request (also its first).
    Duration idleTimeout{15'000};
    // From SIGTERM until requests still in flight are given up.
    Duration drainDeadline{10'000};
    // Connections open at once from one client address; the trusted proxy is exempt, as it
    // carries many players' connections.
    std::size_t connectionsPerAddress = 64;
    // Connections open at once in all; beyond it a connection is refused at once.
    std::size_t connections = 20'000;
    // The request line and header fields together.
    std::size_t headerBytes = 8 * 1024;
    // The whole body of the picture upload (the picture plus its multipart framing); form
    // bodies keep the protocol's own 8 KiB.
    std::size_t uploadBodyBytes = 1024 * 1024 + 64 * 1024;
    // The peer address of the load balancer whose forwarded-for header names the client; empty
    // when the server faces players directly.
    std::string trustedProxy;
};

} // namespace gameserver
