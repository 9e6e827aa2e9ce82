/*
 * Splits an address text into host and port, then tries to open a TCP connection there. The host
 * is resolved to a list of candidate addresses, and these are tried in order until one connects.
 * Nothing is sent over the connection: opening it is the whole test, and the socket closes as the
 * attempt's scope ends.
 */
#include "host/ServerReachability.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdlib>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {
// The length limit comes before atoi so that the number cannot overflow: five digits give at most
// 99999, which the range check then refuses. port is written only on success.
bool readPort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const int value = std::atoi(text.c_str());
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

// Closes the socket at the end of its scope.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

struct AddrInfoFree {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// One connection attempt, bounded by the time-out.
bool connects(const addrinfo& candidate, int timeoutMs) {
    // Non-blocking, so that connect returns at once and the waiting is done by poll, which can be
    // given a time limit.
    Socket socket(::socket(candidate.ai_family, candidate.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                           candidate.ai_protocol));
    if (socket.fd() < 0) return false;
    if (::connect(socket.fd(), candidate.ai_addr, candidate.ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd waiting{socket.fd(), POLLOUT, 0};
    int ready = 0;
    // A signal can interrupt poll without saying anything about the connection, so the wait starts
    // again with the full timeoutMs.
    do {
        ready = ::poll(&waiting, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    // A socket also becomes writable when its connection fails, so poll alone proves nothing;
    // SO_ERROR is 0 only if the connect succeeded.
    return ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}
} // namespace

bool parseServerAddress(const std::string& text, ServerAddress& address) {
    std::string rest = text;
    int defaultPort = 0;
    const std::size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        const std::string name = rest.substr(0, scheme);
        defaultPort = name == "https" ? 443 : name == "http" ? 80
                                                             : 0;
        rest = rest.substr(scheme + 3);
        rest = rest.substr(0, rest.find('/'));
    }
    ServerAddress read;
    std::string portText;
    // The brackets keep the colons of an IPv6 address apart from the one before the port:
    // "[::1]:80" gives host "::1" and port text "80".
    if (!rest.empty() && rest[0] == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        read.host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':') return false;
            portText = rest.substr(close + 2);
        }
    } else {
        const std::size_t colon = rest.rfind(':');
        read.host = rest.substr(0, colon);
        if (colon != std::string::npos) portText = rest.substr(colon + 1);
    }
    if (read.host.empty()) return false;
    if (portText.empty()) {
        if (defaultPort == 0) return false;
        read.port = defaultPort;
    } else if (!readPort(portText, read.port)) {
        return false;
    }
    address = read;
    return true;
}

bool serverAnswers(const ServerAddress& address, int timeoutMs) {
    if (address.host.empty() || address.port < 1 || address.port > 65535) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    const int status = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
    if (status != 0) {
        engine::log("network check: cannot resolve %s (%s)", address.host.c_str(), gai_strerror(status));
        return false;
    }
    // Takes over the list only after getaddrinfo succeeded, and frees it on both returns below.
    std::unique_ptr<addrinfo, AddrInfoFree> candidates(found);
    for (const addrinfo* candidate = candidates.get(); candidate != nullptr; candidate = candidate->ai_next) {
        if (connects(*candidate, timeoutMs)) return true;
    }
    return false;
}
