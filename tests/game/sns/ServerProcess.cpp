/*
 * Forks and executes the server with its standard output on a pipe, then takes the port the server
 * chose from its first line. A failed start leaves port_ at 0, so running() must be checked before
 * baseUrl() is used. The destructor ends the child through pid_, whether or not a port was read.
 */
#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

ServerProcess::ServerProcess(const std::string& executable, const std::string& productCode,
                             const std::vector<std::string>& options) {
    const std::string database = dir_.file("server.db");
    std::vector<std::string> arguments = {executable, "--address", "127.0.0.1", "--port", "0",
                                          "--db", database, "--product-code", productCode};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // Pointers are taken once arguments is complete, since a growing vector would move the
    // strings.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execv(executable.c_str(), argv.data());
        // Reached only when execv fails; _Exit skips the exit handlers and stdio buffers copied
        // from the test process.
        std::_Exit(127);
    }
    ::close(output[1]);
    if (pid_ < 0) {
        ::close(output[0]);
        return;
    }
    // Reads the first line, for at most a generous while.
    std::string line;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit) {
        pollfd waiting{output[0], POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        // Zero means the child closed its output before a full line.
        if (got <= 0) break;
        line.append(buffer, static_cast<size_t>(got));
    }
    ::close(output[0]);
    const size_t colon = line.rfind(':', line.find('\n'));
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos)
        port_ = std::atoi(line.c_str() + colon + 1);
}

ServerProcess::~ServerProcess() {
    // kill with -1 would signal every process this user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // As long as the server's own drain may take (10 s) and a little more: killed in the middle
    // of checking a game, it would leave its scratch folder in the test's temporary folder.
    for (int i = 0; i < 1200; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

std::string ServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/services/";
}
