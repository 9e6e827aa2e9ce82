#pragma once
// Score uploads on PostgreSQL committed together. Callers on any thread hand an upload over
// and wait; a few writer threads each take every upload waiting at that moment, send them to
// the database in one round trip as one transaction (each upload its own statement: session
// check, offer, best held) and let the callers go on only after the commit. So an answer
// always follows its commit, and a crowd of uploads costs one commit and one round trip per
// batch instead of one each, with as many handler threads as the front wants and only as
// many database sessions writing as there are writers. The batching itself is
// CommitBatcher's, as for SQLite's writer; this is the PostgreSQL transaction around it.

#include "server/store/CommitBatcher.h"
#include "server/store/PostgresConnectionPool.h"
#include "server/store/PostgresQuery.h"
#include "server/store/Store.h"
#include "server/store/StoreCounters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gameserver {

// The upload's statement: $1 the session token's digest, $2 the uid, $3 the level, $4 the
// score. One row: the session's count, the offer taken (score, stamp) and the best held
// before it (score, stamp).
extern const char* const kSessionScoreOfferSql;

// What the statement's row says for an offer of that score; reads the best held again on the
// connection when another upload of the player committed a better one meanwhile.
SessionScoreOffer sessionScoreOfferOf(const PgResult& row, pg_conn* connection, int uid, int level,
                                      std::int64_t score);

class PostgresScoreWriter {
public:
    // The writers lease their connections from the pool, one batch at a time.
    PostgresScoreWriter(PostgresConnectionPool& pool, int writers);
    // Finishes the waiting uploads, then stops the writers.
    ~PostgresScoreWriter() = default;
    PostgresScoreWriter(const PostgresScoreWriter&) = delete;
    PostgresScoreWriter& operator=(const PostgresScoreWriter&) = delete;

    // Offers the score in the next batch and returns once that batch is committed (or failed,
    // or the writers are stopping: Unavailable, nothing of the batch written).
    SessionScoreOffer offer(const std::string& tokenHash, int uid, int level, std::int64_t score);

    // The batches committed so far and their sizes.
    StoreCounters counters() const;

private:
    struct Pending {
        std::vector<PgParam> params;
        int uid = 0;
        int level = 0;
        std::int64_t score = 0;
        SessionScoreOffer offer;
    };
    bool commitBatch(const std::vector<Pending*>& batch);

    // At most this many uploads in one transaction: a bounded round trip.
    static constexpr std::size_t kMaxBatch = 256;

    PostgresConnectionPool& pool_;
    CommitBatcher<Pending> batcher_;
};

} // namespace gameserver
