#pragma once
// The whole game server in one object: the store, the rank index rebuilt from it, and the
// HTTP front. The executable runs one; tests and benchmarks run one in their own process.

#include "server/actions/Action.h"
#include "server/app/ServerFigures.h"
#include "server/http/HttpFront.h"
#include "server/verify/ReplaySweeper.h"
#include "server/verify/VerifyWorker.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace gameserver {

class BoardFeeder;
class ProofQueue;
class RankIndex;
class VerifyThread;
class RateLimits;
class SqliteStore;
class Store;

struct ServerConfig {
    std::string address = "127.0.0.1"; // loopback unless told otherwise
    int port = 0;                      // 0: a free port
    // A database file (SQLite, embedded), or a "postgresql://" address shared by several
    // server processes.
    std::string databasePath;
    // Empty: the rank boards are kept in this process, rebuilt from the database at start.
    // "redis://host:port[/prefix]": in Redis sorted sets that several processes share.
    std::string ranksUrl;
    int threads = 16; // requests answered at once (database connections, handler threads)
    // On PostgreSQL: writers that commit score uploads in batches (0: a transaction each).
    int commitWriters = 0;
    ServerSettings settings;
    // The connection limits, the I/O threads and the access log.
    FrontOptions front;
    // The operator's listener (/healthz, /readyz, /metrics): loopback unless told otherwise, on
    // a free port unless told one (a port of its own next to the game's could be taken by
    // another program that the game's launcher did not know of).
    std::string adminAddress = "127.0.0.1";
    int adminPort = 0;
    // Whether this process re-plays the queued replays itself, on one thread of its own:
    // unset, it does on SQLite (the one-process default) with verified scores on, and leaves
    // them to stackfall-verify workers on PostgreSQL (and, with verification off, keeps them
    // queued for when it is turned on).
    std::optional<bool> verifyHere;
    // Makes the judge of that thread (on it); unset, nothing is verified here.
    ReplayJudgeFactory judgeFactory;
    // The lease and limits of that thread's worker (its id is made from the process's).
    VerifyWorkerSettings verifyWorker;
    // For the executable's judge: the game's assets (empty: the resources beside the program)
    // and the longest game re-played, in frames.
    std::string judgeAssets;
    long judgeMaxFrames = 60L * 60 * 30;
    // Whether this process drops the replays no longer needed, and how long it keeps them.
    // Several processes on one database may all sweep (they take different rows).
    bool sweepReplays = true;
    ReplaySweepSettings replaySweep;
};

class GameServer {
public:
    // Opens the database, rebuilds the rank index and binds the port; nothing (and a log
    // line) when any of it fails.
    static std::unique_ptr<GameServer> open(const ServerConfig& config);
    ~GameServer(); // stops serving first
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    const std::string& address() const { return address_; }
    int port() const { return port_; }
    int adminPort() const { return adminPort_; }

    // Serves on this thread until stop().
    void run();
    // Serves on a thread of its own (tests); stop() or the destructor ends it.
    void start();
    // Starts the drain (no new connections, requests in flight finished); safe from any thread
    // and from a signal-waiting thread. run() returns once the drain is done.
    void stop();

    HttpFront& front() { return *front_; }

    Store& store() { return *store_; }
    // The SQLite store when that is the backend (its batching figures); else null.
    SqliteStore* sqliteStore() { return sqlite_; }
    RankIndex& ranks() { return *ranks_; }
    ProofQueue& proofs() { return *proofs_; }
    // The store's and the rate limits' figures for /metrics, in one call from any thread.
    ServerFigures figures() const;

private:
    GameServer() = default;

    ServerSettings settings_;
    std::unique_ptr<Store> store_;
    SqliteStore* sqlite_ = nullptr;
    std::unique_ptr<ProofQueue> proofs_; // before the boards: their refill reads it
    std::unique_ptr<RankIndex> ranks_;
    std::unique_ptr<BoardFeeder> feeder_;    // verified scores onto the boards
    std::unique_ptr<VerifyThread> verifier_; // the in-process worker, when there is one
    std::unique_ptr<ReplaySweeper> sweeper_; // the replays no longer needed, dropped
    std::unique_ptr<RateLimits> limits_;
    std::unique_ptr<ActionContext> context_;
    std::unique_ptr<HttpFront> front_;
    std::string address_;
    int port_ = -1;
    int adminPort_ = -1;
    std::thread thread_;
};

} // namespace gameserver
