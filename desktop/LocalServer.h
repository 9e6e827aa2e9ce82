#pragma once
// The local game server that the desktop game starts for itself: the program
// "stackfall-server" beside the game's executable (or in the build tree's server folder),
// started on 127.0.0.1 with a free port and its database in the writable folder, and stopped
// when this object goes away (or, should the game itself die, as the game's process ends).
// When no such program is installed, nothing is started and the game runs without a server
// (the rank board then reports the network as missing).
//
// The server is started as
//     stackfall-server --address 127.0.0.1 --port PORT --db DIR/stackfall-server.db
// and is ready when its own socket listens on that port.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // The server program in the game's folder, or in the build tree's server folder beside it;
    // empty when neither holds one (or the folder is empty).
    static std::string findProgram(const std::string& gameFolder);
    // findProgram for the folder of the running program's file (not of argv[0], which names no
    // folder when the game was started from PATH).
    static std::string findProgramBesideThisGame();

    // Starts the program and waits up to waitSeconds for its socket to listen on the port (a
    // program that ends at start is tried again on another port, twice). False, with a log
    // line, when it could not start or did not answer (it is then stopped again).
    // extraArguments follow the ones above (a test's server setting of its own).
    bool start(const std::string& program, const std::string& dataDir, double waitSeconds = 3.0,
               const std::vector<std::string>& extraArguments = {});
    void stop();
    bool isRunning() const { return pid_ > 0; }
    int port() const { return port_; }
    // The base URL the game sends its actions to.
    std::string baseUrl() const;

    // A port on 127.0.0.1 that nothing listens on now; 0 when none could be found.
    static int freeLoopbackPort();
    // Whether something accepts connections on 127.0.0.1:port.
    static bool acceptsConnections(int port);

private:
    // A server that ends at start (its port taken meanwhile, say) is tried this often in all.
    static constexpr int kStartAttempts = 3;
    enum class StartOutcome { Started,
                              EndedAtStart,
                              Failed };
    StartOutcome startOnce(const std::string& program, const std::string& dataDir,
                           std::chrono::steady_clock::time_point deadline, const std::vector<std::string>& extraArguments);

    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace desktop
