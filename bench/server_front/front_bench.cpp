// front_bench: how long a normal player's score upload takes while hostile clients hold
// connections to a stackfall-server, for each attack the front was hardened against; with
// --targets also the upload p50 and p99 while 1,000 idle and 1,000 trickling connections are
// held, and the server's resident memory with 10,000 idle connections. The server runs as a
// child process (any build of it: --server PATH) on loopback with a fresh SQLite file.

#include "AttackCrowd.h"
#include "BenchClient.h"
#include "RawConnection.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using servertest::Attack;
using servertest::AttackCrowd;

class ServerChild {
public:
    explicit ServerChild(const std::string& program) {
        char folder[] = "/tmp/front-bench-XXXXXX";
        folder_ = mkdtemp(folder);
        int ends[2];
        if (pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0x1 /* O_WRONLY */, 0);
        std::vector<std::string> words = {program, "--port", "0", "--db", folder_ + "/game.db"};
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string line;
        char c;
        while (read(ends[0], &c, 1) == 1 && c != '\n') line += c;
        close(ends[0]);
        const std::size_t colon = line.rfind(':');
        if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
    }
    ~ServerChild() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::system(("rm -rf " + folder_).c_str());
    }
    int port() const { return port_; }
    // The resident memory in MiB (VmRSS).
    double residentMiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
        return -1;
    }

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = -1;
};

struct Player {
    explicit Player(int port) : client(port, true) {
        client.setTimeout(20);
        client.post("logintest29.action", {{"ptcode", "20260101BRSH"}, {"imei", "bench-normal"}, {"phoneType", "2"}, {"lcode", "1000"}, {"username", "Normal"}, {"uuid", "0"}, {"img", "3"}});
        const std::string& body = client.body();
        const std::size_t at = body.find("\"uuid\":");
        uid = at == std::string::npos ? 0 : std::atoi(body.c_str() + at + 7);
    }
    // One upload's time in ms; negative when it was not answered errcode 0.
    double upload() {
        const auto start = Clock::now();
        const bool ok = client.post("uploadscore28.action", {{"ptcode", "20260101BRSH"}, {"uuid", std::to_string(uid)}, {"level", "1"}, {"score", std::to_string(++score)}});
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return ok ? ms : -ms;
    }
    serverbench::BenchClient client;
    int uid = 0;
    long long score = 0;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void untilOpened(const AttackCrowd& crowd, long count) {
    for (int i = 0; i < 3000 && crowd.opened() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv) {
    std::string program = STACKFALL_SERVER_PATH;
    bool targets = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--server" && i + 1 < argc) program = argv[++i];
        if (std::string(argv[i]) == "--targets") targets = true;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    servertest::allowManyDescriptors();
    std::printf("server: %s\n", program.c_str());

    struct Case {
        Attack attack;
        int connections;
    };
    const Case table[] = {{Attack::IdleReopened, 50}, {Attack::IdleKeptAlive, 200}, {Attack::IdleReopened, 400}, {Attack::HeaderTrickle, 200}, {Attack::BodyOneByteShort, 200}};
    std::printf("| attack | normal uploads (ms: each of 3; - = not answered in 20 s) |\n|---|---|\n");
    for (const Case& each : table) {
        ServerChild server(program);
        if (server.port() <= 0) return 1;
        Player player(server.port());
        AttackCrowd crowd(server.port(), each.attack, each.connections, 16);
        untilOpened(crowd, each.connections);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::string times;
        for (int i = 0; i < 3; ++i) {
            const double ms = player.upload();
            char text[32];
            std::snprintf(text, sizeof text, ms < 0 ? "-(%.0f) " : "%.1f ", ms < 0 ? -ms : ms);
            times += text;
        }
        std::printf("| %d %s | %s|\n", each.connections, servertest::attackName(each.attack), times.c_str());
        std::fflush(stdout);
    }
    if (!targets) return 0;

    {
        ServerChild server(program);
        Player player(server.port());
        AttackCrowd idle(server.port(), Attack::IdleReopened, 1000, 16);
        AttackCrowd trickling(server.port(), Attack::HeaderTrickle, 1000, 16);
        untilOpened(idle, 1000);
        untilOpened(trickling, 1000);
        std::vector<double> times;
        int failed = 0;
        for (int i = 0; i < 500; ++i) {
            const double ms = player.upload();
            if (ms < 0) ++failed;
            times.push_back(std::abs(ms));
        }
        std::printf("1,000 idle + 1,000 trickling held: 500 uploads, p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
                    "%d not answered errcode 0\n",
                    percentile(times, 0.5), percentile(times, 0.99), percentile(times, 1.0), failed);
    }
    {
        ServerChild server(program);
        const double before = server.residentMiB();
        AttackCrowd idle(server.port(), Attack::IdleReopened, 10000, 16);
        untilOpened(idle, 10000);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::printf("10,000 idle connections: resident %.1f MiB (%.1f MiB before them), %ld opened\n",
                    server.residentMiB(), before, idle.opened());
    }
    return 0;
}
