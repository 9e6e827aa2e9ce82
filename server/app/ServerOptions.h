#pragma once
// The command line of stackfall-server:
//   --address ADDR       listen address (default 127.0.0.1, loopback only)
//   --port N             port, 0 for a free one (default 8410, where the game looks)
//   --db FILE            the database file, created when missing (default stackfall.db), or
//                        a PostgreSQL address "postgresql://user@host:port/database"
//   --ranks URL          where the rank boards live: in this process (default), or in Redis,
//                        "redis://host:port[/prefix]", shared by several server processes
//   --threads N          requests answered at once (default 16)
//   --io-threads N       threads carrying the connections (default 2)
//   --commit-writers N   on PostgreSQL, writers committing score uploads in batches (default
//                        0: each upload its own transaction)
//   --product-code CODE  the game's product code (default the game's own)
// The operator's listener (/healthz, /readyz, /metrics) and the access log:
//   --admin-address ADDR (default 127.0.0.1)   --admin-port N (default 0: a free one)
//   --access-log FILE    JSON lines appended to the file (default standard error)
// The limits of a connection (times in milliseconds, sizes in bytes):
//   --header-deadline MS (10000)  --body-deadline MS (30000)  --idle-timeout MS (15000)
//   --drain-deadline MS (10000)   --max-connections N (20000)
//   --max-connections-per-address N (64)
//   --max-header-bytes N (8192)   --max-upload-bytes N (1114112, the picture upload's body)
//   --trusted-proxy ADDR the load balancer's address: only its X-Forwarded-For is believed
// The rate limits of the game's actions:
//   --rate-limit KIND.WHO=PER_MINUTE/BURST   one rate limit (repeatable; docs/server-protocol.md)
// Verified scores:
//   --verify-scores on|off  the world boards rank only scores re-played from their replays (on)
//   --verify-here on|off    re-play in this process (default: on with SQLite and verified scores
//                           on, else off)
//   --assets DIR            the game's resources the replays are played with (default: beside
//                           the program)
//   --verify-max-frames N   the longest game re-played (108000, 30 minutes)
//   --verify-lease S        seconds a job is this process's alone (60)
// Replay retention (a finished job keeps its digest and verdict; its replay's body goes):
//   --sweep-replays on|off        this process drops the replays no longer needed (on)
//   --keep-rejected-replays H     hours a rejected replay is kept after its verdict (336)
//   --keep-outranked-replays H    hours a verified replay is kept once it is not its player's
//                                 best on the level (0)
//   --replay-sweep-rows N         replays dropped in one transaction at most (500)
//   --replay-sweep-interval S     seconds between sweeps once no backlog is left (60)

#include "server/app/GameServer.h"

#include <optional>
#include <string>

namespace gameserver {

// The configuration, or nothing (and a message on standard error) for a bad command line.
std::optional<ServerConfig> parseServerOptions(int argc, const char* const argv[]);

// The usage text.
std::string serverUsage();

} // namespace gameserver
