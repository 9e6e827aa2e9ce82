#pragma once
// A bare TCP connection to the server on loopback, for the tests that play a hostile client:
// it sends exactly the bytes it is told (a header a byte at a time, a body short of its
// length, nothing at all) and watches what the server does. It can connect from another
// loopback address (127.0.0.2, ...) so that one test plays many clients.

#include <string>
#include <string_view>

namespace servertest {

class RawConnection {
public:
    RawConnection(int port, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False when the bytes could not all be sent (the server closed the connection).
    bool send(std::string_view bytes);
    // Reads until the server closes the connection or the time is over; what arrived. closed
    // tells which of the two ended it.
    std::string readUntilClosed(int milliseconds, bool* closed = nullptr);
    // True when the server has closed the connection (checked without waiting).
    bool closedByServer();

private:
    int fd_ = -1;
};

// The k-th of the loopback addresses the attackers use: "127.0.0.2" onwards, then on through
// 127.0.1.x and beyond; never 127.0.0.1, the normal players' address.
std::string attackerAddress(int k);

// Raises this process's limit of open descriptors to the most allowed (floods hold many).
void allowManyDescriptors();

} // namespace servertest
