#pragma once
// The store in one SQLite file (the embedded default). WAL journal with synchronous=FULL:
// each commit is flushed to disk before the callers it serves are answered, so an answered
// write survives a crash of the process or of the machine. Writes go through one writer
// thread that commits concurrent writes together (GroupCommit); reads use a pool of
// connections and never wait for the writer.

#include "server/store/DatabaseLock.h"
#include "server/store/GroupCommit.h"
#include "server/store/SqliteReaderPool.h"
#include "server/store/Store.h"

#include <memory>
#include <string>

namespace gameserver {

class SqliteStore : public Store {
public:
    // Opens or creates the database file and its tables; nothing and a log line when that
    // fails (unwritable place, not a database, a newer layout, another server on it).
    static std::unique_ptr<SqliteStore> open(const std::string& path);
    ~SqliteStore() override;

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

    // Batches committed so far (the benchmark reports writes per flush).
    std::uint64_t commitBatches() const { return writer_->batches(); }

    // The one writer and the readers, for the tables kept beside the store's (the
    // verification queue): their writes commit in the store's batches.
    GroupCommit& writer() { return *writer_; }
    SqliteReaderPool& readers() { return readers_; }

private:
    SqliteStore(std::unique_ptr<DatabaseLock> lock, std::string path,
                std::unique_ptr<SqliteConnection> writer, std::int64_t lastStamp);
    // The next score stamp: the time in microseconds, and always above the last one. Runs
    // on the writer thread only.
    std::int64_t nextStamp();
    // Keeps the better of the offer and the best held; runs inside a writer piece.
    bool offerInPiece(SqliteConnection& db, int uid, int level, std::int64_t score, BestScore& best);

    std::unique_ptr<DatabaseLock> lock_; // first made, last released
    SqliteReaderPool readers_;
    std::unique_ptr<GroupCommit> writer_;
    std::int64_t lastStamp_;
};

} // namespace gameserver
