#include "PortListener.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace desktop {

namespace {

// The kernel's state number of a listening TCP socket in /proc/net/tcp.
constexpr int kTcpListen = 0x0A;
// 127.0.0.1 and 0.0.0.0 as /proc/net/tcp writes them (host byte order on little-endian
// machines, as the kernel prints the raw address word).
constexpr unsigned long kLoopbackWord = 0x0100007FUL;
constexpr unsigned long kAnyWord = 0;

// The inodes of the sockets listening on the port, read from a /proc/net/tcp table.
std::optional<std::set<unsigned long>> listeningInodes(int port) {
    std::ifstream table("/proc/net/tcp");
    if (!table) return std::nullopt;
    std::set<unsigned long> inodes;
    std::string line;
    std::getline(table, line); // the column names
    while (std::getline(table, line)) {
        // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode"
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        const size_t colon = local.find(':');
        if (colon == std::string::npos) continue;
        const unsigned long address = std::strtoul(local.substr(0, colon).c_str(), nullptr, 16);
        const long localPort = std::strtol(local.substr(colon + 1).c_str(), nullptr, 16);
        if (localPort != port || std::strtol(state.c_str(), nullptr, 16) != kTcpListen) continue;
        if (address == kLoopbackWord || address == kAnyWord) inodes.insert(inode);
    }
    return inodes;
}

} // namespace

std::optional<bool> processListensOn(pid_t pid, int port) {
    const std::optional<std::set<unsigned long>> inodes = listeningInodes(port);
    if (!inodes) return std::nullopt;
    if (inodes->empty()) return false;
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        std::error_code linkError;
        const std::string target = std::filesystem::read_symlink(entry.path(), linkError).string();
        // A socket's link reads "socket:[<inode>]".
        if (linkError || target.rfind("socket:[", 0) != 0) continue;
        const unsigned long inode = std::strtoul(target.c_str() + 8, nullptr, 10);
        if (inodes->count(inode) != 0) return true;
    }
    return false;
}

} // namespace desktop
