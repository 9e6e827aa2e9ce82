// stackfall-server: the local game server of the rank board. Prints
// "listening on ADDRESS:PORT" on standard output once it accepts connections (so a test that
// asked for port 0 learns the port), logs to standard error, and stops cleanly on SIGTERM or
// SIGINT: it stops accepting, closes waiting connections, finishes the requests in flight
// (up to the drain deadline) and exits 0.

#include "engine/base/FileUtils.h"
#include "server/app/GameServer.h"
#include "server/app/ServerOptions.h"
#include "server/verify/CheckerJudge.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>
#include <string_view>
#include <thread>

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(gameserver::serverUsage().c_str(), stdout);
        return 0;
    }
    auto config = gameserver::parseServerOptions(argc, argv);
    if (!config) return 2;

    // The signals are taken by one waiting thread; every other thread, started below, keeps
    // them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Each connection is a descriptor: take every one the system allows this process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // The replays are played with the game's own resources, beside this program by default.
    const std::string assets =
        config->judgeAssets.empty() ? engine::FileUtils::getInstance().getDefaultResourceRootPath() : config->judgeAssets;
    config->judgeFactory = gameserver::checkerJudgeFactory(assets, config->judgeMaxFrames);

    auto server = gameserver::GameServer::open(*config);
    if (!server) {
        std::fprintf(stderr, "stackfall-server: cannot start (see the log above)\n");
        return 1;
    }
    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server->stop();
    });
    std::printf("listening on %s:%d\n", server->address().c_str(), server->port());
    std::printf("admin on %s:%d\n", config->adminAddress.c_str(), server->adminPort());
    std::fflush(stdout);
    server->run();
    // run() also ends without a signal when the listening socket fails: wake the stopper.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
