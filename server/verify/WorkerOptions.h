#pragma once
// The command line of stackfall-verify, a verification worker:
//   --pg URL              the shared database, "postgresql://user@host:port/database" (needed)
//   --worker-id ID        unique among the workers (default: the machine's name and the process id)
//   --lease S             seconds a taken job is this worker's alone (default 60); a worker
//                         that dies holds its job no longer than that
//   --max-frames N        the longest game re-played (default 108000, 30 minutes)
//   --assets DIR          the game's resources (default: beside the program)
//   --exit-when-idle on   end once no job waits (benchmarks), instead of waiting for more

#include "server/verify/VerifyWorker.h"

#include <optional>
#include <string>

namespace gameserver {

struct WorkerOptions {
    std::string databaseUrl;
    std::string assets;
    long maxFrames = 60L * 60 * 30;
    bool exitWhenIdle = false;
    VerifyWorkerSettings worker;
};

// The options, or nothing (and a message on standard error) for a bad command line.
std::optional<WorkerOptions> parseWorkerOptions(int argc, const char* const argv[]);

std::string workerUsage();

} // namespace gameserver
