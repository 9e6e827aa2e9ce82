// A verification worker that dies on its job, for the tests: takes the oldest waiting job of
// the database under a lease, says "taken ID" on standard output, and then hangs until it is
// killed, holding the lease as a worker stuck or killed mid-game would.
//   verify_lease_holder DATABASE WORKER_ID LEASE_SECONDS

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"
#include "server/verify/PostgresProofQueue.h"
#include "server/verify/SqliteProofQueue.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string database = argv[1];
    std::unique_ptr<gameserver::Store> store;
    std::unique_ptr<gameserver::ProofQueue> queue;
    if (gameserver::isPostgresUrl(database)) {
        auto postgres = gameserver::PostgresStore::open(database, 1);
        if (postgres) queue = std::make_unique<gameserver::PostgresProofQueue>(postgres->pool());
        store = std::move(postgres);
    } else {
        auto sqlite = gameserver::SqliteStore::open(database);
        if (sqlite) queue = std::make_unique<gameserver::SqliteProofQueue>(sqlite->writer(), sqlite->readers());
        store = std::move(sqlite);
    }
    if (!queue) return 1;
    // The job may be a moment away (its upload still being answered): wait for it, bounded.
    for (int tries = 0; tries < 3000; ++tries) {
        if (auto job = queue->take(argv[2], std::atoi(argv[3]))) {
            std::printf("taken %lld\n", static_cast<long long>(job->id));
            std::fflush(stdout);
            for (;;) pause();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 1;
}
