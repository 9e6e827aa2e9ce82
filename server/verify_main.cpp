// stackfall-verify: a verification worker beside game servers on PostgreSQL. Takes the queued
// replays one at a time under a lease, re-plays each headless and records the verdict; the
// servers carry verified scores onto their boards. Run any number, on any machine. Stops
// cleanly on SIGTERM or SIGINT after the job at hand; a worker killed outright loses nothing
// (its lease runs out and another worker takes the job). Says "worker ID ready" on standard
// output once it takes jobs and "verified N rejected M" as it ends; logs to standard error.

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "server/store/PostgresStore.h"
#include "server/verify/CheckerJudge.h"
#include "server/verify/PostgresProofQueue.h"
#include "server/verify/VerifyWorker.h"
#include "server/verify/WorkerOptions.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string_view>
#include <thread>

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(gameserver::workerUsage().c_str(), stdout);
        return 0;
    }
    auto options = gameserver::parseWorkerOptions(argc, argv);
    if (!options) return 2;

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto store = gameserver::PostgresStore::open(options->databaseUrl, 1);
    if (!store) {
        std::fprintf(stderr, "stackfall-verify: cannot open the database (see the log above)\n");
        return 1;
    }
    gameserver::PostgresProofQueue queue(store->pool());
    const std::string assets =
        options->assets.empty() ? engine::FileUtils::getInstance().getDefaultResourceRootPath() : options->assets;
    // Made here, on the thread that re-plays: the checker owns the process's engine.
    gameserver::ReplayJudge judge = gameserver::checkerJudgeFactory(assets, options->maxFrames)();
    gameserver::VerifyWorker worker(queue, std::move(judge), options->worker);

    gameserver::StopFlag stop;
    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        stop.stop();
    });
    // On standard output, so that a launcher (a benchmark, a test) knows the engine is up.
    std::printf("worker %s ready\n", options->worker.workerId.c_str());
    std::fflush(stdout);
    worker.run(stop, options->exitWhenIdle);
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::printf("verified %llu rejected %llu\n", static_cast<unsigned long long>(worker.verified()),
                static_cast<unsigned long long>(worker.rejected()));
    return 0;
}
