#pragma once
// The command line of stackfall-server:
//   --address ADDR       listen address (default 127.0.0.1, loopback only)
//   --port N             port, 0 for a free one (default 8410, where the game looks)
//   --db FILE            the database file, created when missing (default stackfall.db), or
//                        a PostgreSQL address "postgresql://user@host:port/database"
//   --ranks URL          where the rank boards live: in this process (default), or in Redis,
//                        "redis://host:port[/prefix]", shared by several server processes
//   --threads N          connections served at once (default 16)
//   --product-code CODE  the game's product code (default the game's own)
//   --rate-limit KIND.WHO=PER_MINUTE/BURST   one rate limit (repeatable; docs/server-protocol.md)

#include "server/app/GameServer.h"

#include <optional>
#include <string>

namespace gameserver {

// The configuration, or nothing (and a message on standard error) for a bad command line.
std::optional<ServerConfig> parseServerOptions(int argc, const char* const argv[]);

// The usage text.
std::string serverUsage();

} // namespace gameserver
