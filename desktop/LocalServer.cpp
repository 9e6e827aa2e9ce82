#include "LocalServer.h"
#include "PortListener.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop {

namespace {

bool isExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Port and address are stored in network byte order, as the socket calls expect. Port 0 leaves the
// choice to the kernel when binding.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket closed at the end of the scope.
struct Socket {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

} // namespace

LocalServer::~LocalServer() { stop(); }

std::string LocalServer::findProgram(const std::string& gameFolder) {
    if (gameFolder.empty()) return {};
    const std::string& folder = gameFolder;
    for (const std::string& candidate : {folder + "/stackfall-server", folder + "/../server/stackfall-server"})
        if (isExecutable(candidate)) return candidate;
    return {};
}

std::string LocalServer::findProgramBesideThisGame() {
    return findProgram(engine::FileUtils::getExecutableDirectory());
}

int LocalServer::freeLoopbackPort() {
    Socket probe;
    if (probe.fd < 0) return 0;
    sockaddr_in address = loopback(0);
    if (bind(probe.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
    socklen_t length = sizeof address;
    // Reads back the port the kernel chose for the bind to 0. The probe closes on return, which
    // leaves the port for the server to bind.
    if (getsockname(probe.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

bool LocalServer::acceptsConnections(int port) {
    Socket probe;
    if (probe.fd < 0) return false;
    sockaddr_in address = loopback(port);
    return connect(probe.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool LocalServer::start(const std::string& program, const std::string& dataDir, double waitSeconds,
                        const std::vector<std::string>& extraArguments) {
    stop();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(waitSeconds));
    // The port is free when probed, not when the server binds it: another program may take it
    // in between, and the server then ends at start. It is tried again on another port.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        const StartOutcome outcome = startOnce(program, dataDir, deadline, extraArguments);
        if (outcome == StartOutcome::Started) return true;
        if (outcome != StartOutcome::EndedAtStart) break;
    }
    return false;
}

LocalServer::StartOutcome LocalServer::startOnce(const std::string& program, const std::string& dataDir,
                                                 std::chrono::steady_clock::time_point deadline,
                                                 const std::vector<std::string>& extraArguments) {
    port_ = freeLoopbackPort();
    if (port_ == 0) {
        engine::log("stackfall: no free loopback port for the local server");
        return StartOutcome::Failed;
    }
    const std::string portText = std::to_string(port_);
    const std::string database = dataDir + (dataDir.empty() || dataDir.back() == '/' ? "" : "/") + "stackfall-server.db";
    std::vector<std::string> args = {program, "--address", "127.0.0.1", "--port", portText, "--db", database};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        engine::log("stackfall: cannot start %s: %s", program.c_str(), strerror(errno));
        return StartOutcome::Failed;
    }
    if (child == 0) {
        // The server goes with the game, however the game ends (a crash included): it never
        // stays behind holding its port and database.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(0);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    pid_ = child;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            engine::log("stackfall: the local server %s ended at start (status %d)", program.c_str(), status);
            pid_ = -1;
            return StartOutcome::EndedAtStart;
        }
        // Ready once its own socket listens: a connection alone may reach whatever else took
        // the port, and the game would play against another server.
        const std::optional<bool> listening = processListensOn(pid_, port_);
        if (listening.value_or(acceptsConnections(port_))) {
            engine::log("stackfall: local game server at %s", baseUrl().c_str());
            return StartOutcome::Started;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    engine::log("stackfall: the local server did not answer on port %d; playing without it", port_);
    stop();
    return StartOutcome::Failed;
}

void LocalServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Time to drain (its own deadline is 10 s), finish the game it is checking and close its
    // database, then it is ended for sure: a server killed in the middle leaves its scratch
    // folders behind.
    for (int i = 0; i < 600; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string LocalServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/services/";
}

} // namespace desktop
