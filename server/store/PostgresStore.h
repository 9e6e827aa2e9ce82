#pragma once
// The store on a PostgreSQL database, for several server processes that serve the same
// players. Same records and answers as the SQLite store; every write is committed (and, with
// the server's default synchronous commit, on disk) when its call returns true. Score stamps
// come from one database sequence, so ties are broken the same way whichever process took the
// score. The layout is versioned: missing migrations run at start, one process at a time.
// Safe from any thread: each call takes a connection of its own from a pool.

#include "server/store/PostgresConnectionPool.h"
#include "server/store/PostgresScoreWriter.h"
#include "server/store/Store.h"

#include <memory>
#include <string>

namespace gameserver {

class PostgresStore : public Store {
public:
    // The layout version this server writes.
    static constexpr int kSchemaVersion = 4;

    // Connects (`connections` at once) and brings the layout up to date; nothing, and a log
    // line, when the database cannot be reached or holds a newer layout. commitWriters above 0
    // commits score uploads in batches with that many writers (PostgresScoreWriter); 0 gives
    // each upload a transaction of its own.
    static std::unique_ptr<PostgresStore> open(const std::string& url, int connections, int commitWriters = 0);

    std::optional<PlayerRecord> createPlayer(const PlayerRecord& fields) override;
    StoreRead<PlayerRecord> player(int uid) override;
    StoreRead<PlayerRecord> playerByFacebookId(const std::string& facebookId) override;
    StoreRead<PlayerRecord> guestByDevice(const std::string& deviceHash) override;
    std::optional<std::vector<PlayerRecord>> players(const std::vector<int>& uids) override;
    bool updatePlayer(const PlayerRecord& record) override;
    bool saveSession(int uid, const std::string& tokenHash) override;
    SessionOwner sessionOwner(const std::string& tokenHash) override;
    std::optional<BestScore> offerLevelScore(int uid, int level, std::int64_t score) override;
    SessionScoreOffer offerLevelScoreInSession(const std::string& tokenHash, int uid, int level,
                                               std::int64_t score) override;
    std::optional<std::vector<std::int64_t>> levelScores(int uid, int levelCount) override;
    bool forEachLevelScore(const std::function<void(const LevelScoreRow&)>& visit) override;
    bool offerEndlessScore(int uid, int modal, int level, std::int64_t score) override;
    std::optional<EndlessRecord> endlessScore(int uid, int modal) override;
    std::optional<int> savePicture(int uid, PictureKind kind, const std::string& bytes) override;
    StoreRead<StoredPicture> picture(int uid) override;
    bool saveFeedback(const FeedbackRecord& feedback) override;
    bool reachable() override;
    StoreCounters counters() const override;

    // The connections, for the tables kept beside the store's (the verification queue).
    PostgresConnectionPool& pool() { return *pool_; }

private:
    PostgresStore(std::unique_ptr<PostgresConnectionPool> pool, int commitWriters);
    std::unique_ptr<PostgresConnectionPool> pool_;
    std::unique_ptr<PostgresScoreWriter> writer_; // null: one transaction per upload; stops before the pool
};

// True when the database setting names a PostgreSQL database rather than a file.
bool isPostgresUrl(const std::string& setting);

} // namespace gameserver
