/*
 * Runs the server as a child process with its standard output on a pipe, and learns the port from
 * the first line it prints. Port 0 on the command line lets the system choose a free one. A failed
 * start leaves port_ at 0 with a reason in error_, and stop() sets pid_ to -1 so that calling it
 * again does nothing.
 */
#include "GameServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace socialtest {

namespace {
constexpr int kStartTimeoutMs = 10000;
constexpr const char* kReadyPrefix = "listening on 127.0.0.1:";
} // namespace

GameServerProcess::GameServerProcess(const std::string& binary, const std::string& folder) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    // The folder is joined as it stands, so it must end with a slash.
    const std::string db = folder + "rank.db";
    pid_ = fork();
    if (pid_ < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        close(pipeFds[0]);
        close(pipeFds[1]);
        return;
    }
    if (pid_ == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(binary.c_str(), binary.c_str(), "--address", "127.0.0.1", "--port", "0", "--db",
              db.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early gives end of file at once
    // instead of a wait until the deadline.
    close(pipeFds[1]);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (poll(&fd, 1, left > 0 ? left : 0) <= 0) break;
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1) break;
        if (c == '\n') break;
        line += c;
    }
    close(pipeFds[0]);
    if (line.rfind(kReadyPrefix, 0) == 0) port_ = std::atoi(line.c_str() + std::strlen(kReadyPrefix));
    if (port_ <= 0) {
        error_ = "the server did not say it was listening (got \"" + line + "\")";
        stop();
    }
}

GameServerProcess::~GameServerProcess() { stop(); }

std::string GameServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/services/";
}

void GameServerProcess::stop() {
    // kill() with -1 or 0 would signal many processes, not one.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Up to 100 polls 20 ms apart give the server about two seconds to exit.
    for (int i = 0; i < 100; ++i) {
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

} // namespace socialtest
