/*
 * Turns the command line into worker settings, reading it as pairs of an option and its value. The
 * first pair that doesn't fit stops the parse with a message and the usage text. The database
 * address and the worker id are checked after the loop, once later options have had their chance
 * to replace earlier ones.
 */
#include "server/verify/WorkerOptions.h"

#include "server/protocol/FormBody.h"
#include "server/store/PostgresStore.h"

#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace gameserver {

namespace {

std::string defaultWorkerId() {
    // One zeroed byte is kept back, so a name cut to fit still ends in a terminator.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return std::string(host) + ":" + std::to_string(getpid());
}

} // namespace

std::string workerUsage() {
    return "usage: stackfall-verify --pg postgresql://USER@HOST:PORT/DATABASE [--worker-id ID] [--lease S]\n"
           "                        [--max-frames N] [--assets DIR] [--exit-when-idle on|off]\n";
}

std::optional<WorkerOptions> parseWorkerOptions(int argc, const char* const argv[]) {
    WorkerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "stackfall-verify: %s needs a value\n%s", argv[i], workerUsage().c_str());
            return std::nullopt;
        }
        // Steps past the value, so in the error message below argv[i - 1] is the option and
        // argv[i] its value.
        const std::string_view value = argv[++i];
        std::optional<std::int64_t> number;
        if (option == "--pg") {
            options.databaseUrl = value;
        } else if (option == "--worker-id") {
            options.worker.workerId = value;
        } else if (option == "--assets") {
            options.assets = value;
        } else if (option == "--exit-when-idle" && (value == "on" || value == "off")) {
            options.exitWhenIdle = value == "on";
        } else if (option == "--lease" && (number = parseDecimal(value, 1, 86'400))) {
            options.worker.leaseSeconds = static_cast<int>(*number);
        } else if (option == "--max-frames" && (number = parseDecimal(value, 1, 100'000'000))) {
            options.maxFrames = static_cast<long>(*number);
        } else {
            // Unknown options end here, and so do known ones with a bad value, such as --lease 0
            // or --exit-when-idle yes.
            std::fprintf(stderr, "stackfall-verify: bad option %s %s\n%s", argv[i - 1], argv[i],
                         workerUsage().c_str());
            return std::nullopt;
        }
    }
    if (!isPostgresUrl(options.databaseUrl)) {
        std::fprintf(stderr, "stackfall-verify: --pg postgresql://... is needed\n%s", workerUsage().c_str());
        return std::nullopt;
    }
    // An empty id, or one above 200 characters, gives way to the default without a message.
    if (options.worker.workerId.empty() || options.worker.workerId.size() > 200) options.worker.workerId = defaultWorkerId();
    return options;
}

} // namespace gameserver
