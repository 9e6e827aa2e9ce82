#pragma once
// Whether a given process is the one listening on a loopback TCP port. A port probed free and
// handed to a server can be taken by another program before the server binds it; a connection
// that succeeds then reaches that other program, so readiness asks whose socket listens.

#include <optional>
#include <sys/types.h>

namespace desktop {

// True when one of the process's open sockets listens on 127.0.0.1:port (or on every IPv4
// address at that port); false when another socket, or none, does. Empty when the system's
// socket tables cannot be read (no /proc): the caller falls back to a plain connection.
std::optional<bool> processListensOn(pid_t pid, int port);

} // namespace desktop
