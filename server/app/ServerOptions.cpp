#include "server/app/ServerOptions.h"

#include "server/protocol/FormBody.h"

#include <cstdio>
#include <string_view>

namespace gameserver {

std::string serverUsage() {
    return "usage: stackfall-server [--address ADDR] [--port N] [--db FILE|postgresql://...]\n"
           "                        [--ranks redis://HOST:PORT[/PREFIX]] [--threads N]\n"
           "                        [--product-code CODE] [--rate-limit KIND.WHO=PER_MINUTE/BURST]...\n";
}

std::optional<ServerConfig> parseServerOptions(int argc, const char* const argv[]) {
    ServerConfig config;
    config.port = 8410;
    config.databasePath = "stackfall.db";
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "stackfall-server: %s needs a value\n%s", argv[i],
                         serverUsage().c_str());
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        if (option == "--address") {
            config.address = value;
        } else if (option == "--port") {
            auto port = parseDecimal(value, 0, 65535);
            if (!port) {
                std::fprintf(stderr, "stackfall-server: bad port %s\n", argv[i]);
                return std::nullopt;
            }
            config.port = static_cast<int>(*port);
        } else if (option == "--db") {
            config.databasePath = value;
        } else if (option == "--ranks") {
            config.ranksUrl = value;
        } else if (option == "--threads") {
            auto threads = parseDecimal(value, 1, 1024);
            if (!threads) {
                std::fprintf(stderr, "stackfall-server: bad thread count %s\n", argv[i]);
                return std::nullopt;
            }
            config.threads = static_cast<int>(*threads);
        } else if (option == "--product-code") {
            config.settings.productCode = value;
        } else if (option == "--rate-limit") {
            if (!config.settings.rateLimits.apply(value)) {
                std::fprintf(stderr, "stackfall-server: bad rate limit %s\n", argv[i]);
                return std::nullopt;
            }
        } else {
            std::fprintf(stderr, "stackfall-server: unknown option %s\n%s", argv[i - 1],
                         serverUsage().c_str());
            return std::nullopt;
        }
    }
    return config;
}

} // namespace gameserver
