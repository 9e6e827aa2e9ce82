/*
 * Serves the game's players, sessions, scores, pictures and feedback from PostgreSQL tables.
 * open() builds the connection pool, brings the layout up to date on one leased connection, and
 * only then creates the store and, if asked for, its batch writer. After that a call leases a
 * connection, runs its parameterised statement and turns the rows into records; the lease goes
 * back when the call returns. Rules that must hold between concurrent callers, such as keeping the
 * best score, sit in single SQL statements rather than in a read followed by a write. Most reads
 * tell a failed query from one that ran and found nothing, and callers rely on that difference.
 */
#include "server/store/PostgresStore.h"

#include "server/store/PostgresQuery.h"

#include "engine/base/Log.h"

#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace gameserver {

namespace {

// Each migration brings the layout from the version before it to its own. Append only: a
// released migration is never edited, so every database reaches the same layout.
struct Migration {
    // Must ascend through the list: migrate() walks it once, in order, and skips whatever is at or
    // below the database's version.
    int version;
    const char* sql;
};
// The last version here and PostgresStore::kSchemaVersion must move together. With a fifth
// migration and the constant left at 4, the first start would bring the database to 5 and the next
// start would refuse it as newer than the server.
const Migration kMigrations[] = {
    {1, R"sql(
CREATE TABLE players(
    uid SERIAL PRIMARY KEY,
    type INTEGER NOT NULL,
    name TEXT NOT NULL,
    head INTEGER NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    facebook_id TEXT UNIQUE,
    device_hash TEXT NOT NULL,
    picture_version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE sessions(
    uid INTEGER PRIMARY KEY,
    token_hash TEXT NOT NULL UNIQUE);
CREATE SEQUENCE score_stamps;
CREATE TABLE level_scores(
    uid INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score BIGINT NOT NULL,
    stamp BIGINT NOT NULL,
    PRIMARY KEY(uid, level));
CREATE TABLE endless_scores(
    uid INTEGER NOT NULL,
    modal INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score BIGINT NOT NULL,
    PRIMARY KEY(uid, modal));
CREATE TABLE pictures(
    uid INTEGER PRIMARY KEY,
    kind INTEGER NOT NULL,
    bytes BYTEA NOT NULL);
CREATE TABLE feedback(
    id SERIAL PRIMARY KEY,
    content TEXT NOT NULL,
    device_hash TEXT NOT NULL,
    phone_type INTEGER NOT NULL,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now());
)sql"},
    // A device's own guest account, found when its client lost the uid.
    {2, "CREATE INDEX players_guest_device ON players(device_hash, uid) WHERE type = 1;"},
    // The verification queue (jobs leased by workers) and the verified boards, whose every
    // change takes the next number of verified_changes.
    {3, R"sql(
CREATE TABLE proof_jobs(
    id BIGSERIAL PRIMARY KEY,
    uid INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score BIGINT NOT NULL,
    replay_digest TEXT NOT NULL UNIQUE,
    replay BYTEA NOT NULL,
    state INTEGER NOT NULL DEFAULT 0,
    reason TEXT NOT NULL DEFAULT '',
    parted_frame BIGINT NOT NULL DEFAULT -1,
    worker_id TEXT NOT NULL DEFAULT '',
    lease_until TIMESTAMPTZ,
    attempts INTEGER NOT NULL DEFAULT 0,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now(),
    finished_at TIMESTAMPTZ);
CREATE INDEX proof_jobs_waiting ON proof_jobs(id) WHERE state = 0;
CREATE SEQUENCE verified_changes;
CREATE TABLE verified_scores(
    uid INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score BIGINT NOT NULL,
    stamp BIGINT NOT NULL,
    sequence BIGINT NOT NULL UNIQUE,
    PRIMARY KEY(uid, level));
)sql"},
    // Replay retention: when a verified job stopped being its player's best (or was never
    // one), and when its replay's body was dropped. A verified job that is not its player's
    // best is taken as outranked when it got its verdict.
    {4, R"sql(
ALTER TABLE proof_jobs ADD COLUMN outranked_at TIMESTAMPTZ, ADD COLUMN replay_dropped_at TIMESTAMPTZ;
UPDATE proof_jobs j SET outranked_at = j.finished_at WHERE j.state = 1 AND NOT EXISTS (
    SELECT 1 FROM verified_scores v WHERE v.uid = j.uid AND v.level = j.level AND v.stamp = j.id);
CREATE INDEX proof_jobs_rejected_replays ON proof_jobs(finished_at)
    WHERE state = 2 AND replay_dropped_at IS NULL;
CREATE INDEX proof_jobs_outranked_replays ON proof_jobs(outranked_at)
    WHERE outranked_at IS NOT NULL AND replay_dropped_at IS NULL;
)sql"},
};

// Any value under which two server processes agree to migrate one at a time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(8410)";

// Runs the statement prepared on the lease's connection, preparing it there at its first use:
// parsing and planning the upload's statement at every call was most of the database's work
// per upload. The name is taken from the text, so each text has one.
PgResult runPrepared(PostgresConnectionPool::Lease& db, const char* sql, const std::vector<PgParam>& params) {
    // The same text hashes to the same name throughout the process, so a name found in this
    // connection's set stands for this very statement.
    const std::string name = "stackfall_" + std::to_string(std::hash<std::string_view>{}(sql));
    std::unordered_set<std::string>& prepared = db.preparedStatements();
    // The name is remembered only after a successful prepare, so a failed one is tried again at
    // the next call. The set belongs to the connection because PostgreSQL keeps prepared
    // statements per session.
    if (!prepared.contains(name) && pgPrepare(db.get(), name, sql, static_cast<int>(params.size())))
        prepared.insert(name);
    // Not prepared (the connection broke): the run fails and says so.
    return PgResult::prepared(db.get(), name, params);
}

// Runs the statement (prepared); when it failed because the connection had broken (the
// database was restarted since this connection last spoke), the connection is made again and
// the statement runs once more. Only for statements that may run twice with the same outcome.
PgResult runOnce(PostgresConnectionPool::Lease& db, const char* sql, const std::vector<PgParam>& params) {
    // A good result, or a failure after which reconnect() declines, goes back as it is. The second
    // run passes through runPrepared again because a new database session holds no prepared
    // statements; it needs the lease's set to have forgotten the name by then.
    PgResult first = runPrepared(db, sql, params);
    if (first.ok() || !db.reconnect()) return first;
    return runPrepared(db, sql, params);
}

// The order is a contract with readPlayer, which reads by column number: a column added or moved
// here must change there too. The coalesce turns a missing facebook_id into the empty string that
// the record uses for none.
const char* const kPlayerColumns =
    "uid, type, name, head, email, coalesce(facebook_id, ''), device_hash, picture_version";

PlayerRecord readPlayer(const PgResult& result, int row) {
    PlayerRecord record;
    record.uid = static_cast<int>(result.integer(row, 0));
    // Only 0 reads as Facebook; every other stored number becomes a guest.
    record.type = result.integer(row, 1) == 0 ? PlayerType::Facebook : PlayerType::Guest;
    record.name = result.text(row, 2);
    record.head = static_cast<int>(result.integer(row, 3));
    record.email = result.text(row, 4);
    record.facebookId = result.text(row, 5);
    record.deviceHash = result.text(row, 6);
    record.pictureVersion = static_cast<int>(result.integer(row, 7));
    return record;
}

// The column is UNIQUE, and PostgreSQL lets many rows hold NULL but only one hold ''. Were the
// empty id stored as text, the second player without a Facebook account could not be inserted.
PgParam facebookIdParam(const std::string& id) { return id.empty() ? PgParam::null() : PgParam::text(id); }

// The player a query of at most one row found: missing only when the query ran and found none.
StoreRead<PlayerRecord> onePlayer(const PgResult& found) {
    if (!found.ok()) return {};
    if (found.rows() != 1) return StoreRead<PlayerRecord>::missing();
    return readPlayer(found, 0);
}

// The condition is pasted into the statement as it stands, so it must be fixed text with its
// values left as $1 and so on. Callers keep the result in a function static, which builds each
// text once.
std::string playerQuery(const char* where) {
    return std::string("SELECT ") + kPlayerColumns + " FROM players WHERE " + where;
}

// Everything runs in one transaction, and PostgreSQL rolls back table changes like any other. A
// database at version 2 runs migrations 3 and 4; should 4 fail, 3 is undone as well and the
// database stays at 2. The lock lasts until the transaction ends, so a second process waits, then
// reads the version the first one committed and finds nothing left to run.
bool migrate(PGconn* db) {
    if (!pgExecute(db, "BEGIN")) return false;
    // The lock comes before the table is created, since two sessions running CREATE TABLE IF NOT
    // EXISTS at the same moment can still collide.
    bool ok = PgResult(db, kMigrationLock).ok() &&
              pgExecute(db, "CREATE TABLE IF NOT EXISTS schema_migrations(version INTEGER PRIMARY KEY, "
                            "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
    int current = 0;
    if (ok) {
        // An empty table has no maximum; the coalesce makes that version 0, so a new database runs
        // the whole list.
        PgResult version(db, "SELECT coalesce(max(version), 0) FROM schema_migrations");
        ok = version.ok();
        current = static_cast<int>(version.integer(0, 0));
    }
    // An older server must not write to a layout it does not know, so it stops here and open()
    // returns nothing.
    if (ok && current > PostgresStore::kSchemaVersion) {
        engine::log("store: the database has layout %d, newer than this server's %d", current,
                    PostgresStore::kSchemaVersion);
        ok = false;
    }
    for (const Migration& migration : kMigrations) {
        if (!ok || migration.version <= current) continue;
        // The version's row is written in the same transaction as the change it records, so
        // neither can be committed without the other.
        ok = pgExecute(db, migration.sql) &&
             PgResult(db, "INSERT INTO schema_migrations(version) VALUES($1)",
                      {PgParam::number(migration.version)})
                 .ok();
        if (ok) engine::log("store: layout migrated to version %d", migration.version);
    }
    // After an error PostgreSQL refuses further statements in the transaction, so it has to be
    // ended before the connection goes back to the pool.
    if (!ok) {
        pgExecute(db, "ROLLBACK");
        return false;
    }
    return pgExecute(db, "COMMIT");
}

} // namespace

bool isPostgresUrl(const std::string& setting) {
    return setting.rfind("postgresql://", 0) == 0 || setting.rfind("postgres://", 0) == 0;
}

// With 8 connections and 2 writers the pool holds 10; a connection count of 0 or less still gives
// the handlers one.
std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& url, int connections, int commitWriters) {
    // The writers lease connections of the same pool: it holds theirs besides the handlers'.
    auto pool = PostgresConnectionPool::open(url, std::max(connections, 1) + std::max(commitWriters, 0));
    if (!pool) return nullptr;
    {
        // The inner block gives the migration's lease back before the store and its writers exist.
        auto lease = pool->lease();
        if (!migrate(lease.get())) return nullptr;
    }
    return std::unique_ptr<PostgresStore>(new PostgresStore(std::move(pool), commitWriters));
}

// The writer is built on *pool_, as the parameter has been moved from by then. This needs pool_
// declared before writer_ in the class, because members are initialised in that order.
PostgresStore::PostgresStore(std::unique_ptr<PostgresConnectionPool> pool, int commitWriters)
    : pool_(std::move(pool)),
      writer_(commitWriters > 0 ? std::make_unique<PostgresScoreWriter>(*pool_, commitWriters) : nullptr) {}

// The database assigns the uid, and the picture version starts from the column's default of 0, so
// both are ignored in the given fields. An insert that is refused, for instance because the
// Facebook id is already taken, returns no row and gives nothing.
std::optional<PlayerRecord> PostgresStore::createPlayer(const PlayerRecord& fields) {
    auto db = pool_->lease();
    PgResult insert(db.get(),
                    "INSERT INTO players(type, name, head, email, facebook_id, device_hash) "
                    "VALUES($1, $2, $3, $4, $5, $6) RETURNING uid",
                    {PgParam::number(static_cast<int>(fields.type)), PgParam::text(fields.name),
                     PgParam::number(fields.head), PgParam::text(fields.email), facebookIdParam(fields.facebookId),
                     PgParam::text(fields.deviceHash)});
    if (insert.rows() != 1) return std::nullopt;
    PlayerRecord created = fields;
    created.uid = static_cast<int>(insert.integer(0, 0));
    created.pictureVersion = 0;
    return created;
}

StoreRead<PlayerRecord> PostgresStore::player(int uid) {
    auto db = pool_->lease();
    static const std::string sql = playerQuery("uid = $1");
    PgResult found(db.get(), sql.c_str(), {PgParam::number(uid)});
    return onePlayer(found);
}

// An empty id finds nobody: players without one are stored with NULL, which equals no value.
StoreRead<PlayerRecord> PostgresStore::playerByFacebookId(const std::string& facebookId) {
    auto db = pool_->lease();
    static const std::string sql = playerQuery("facebook_id = $1");
    PgResult found(db.get(), sql.c_str(), {PgParam::text(facebookId)});
    return onePlayer(found);
}

// When a device has several guests, the lowest uid wins, so repeated calls settle on the same
// account. The literal type = 1 repeats the condition of the players_guest_device index, which
// lets the planner use it.
StoreRead<PlayerRecord> PostgresStore::guestByDevice(const std::string& deviceHash) {
    auto db = pool_->lease();
    static const std::string sql = playerQuery("type = 1 AND device_hash = $1 ORDER BY uid LIMIT 1");
    PgResult found(db.get(), sql.c_str(), {PgParam::text(deviceHash)});
    return onePlayer(found);
}

// The result follows neither the order nor the length of the request: an unknown uid has no row, a
// repeated one has a single row, and the query sets no order. Callers must match by uid. An empty
// request returns at once without taking a connection.
std::optional<std::vector<PlayerRecord>> PostgresStore::players(const std::vector<int>& uids) {
    std::vector<PlayerRecord> found;
    if (uids.empty()) return found;
    // One statement for the page: the uids as one array parameter.
    std::string array = "{";
    // Builds an array literal such as {3,7,12}. The elements are plain integers, so they need no
    // quoting.
    for (size_t i = 0; i < uids.size(); ++i) {
        if (i > 0) array += ',';
        array += std::to_string(uids[i]);
    }
    array += '}';
    auto db = pool_->lease();
    static const std::string sql = playerQuery("uid = ANY($1::int[])");
    PgResult rows(db.get(), sql.c_str(), {PgParam::text(array)});
    if (!rows.ok()) return std::nullopt;
    found.reserve(static_cast<size_t>(rows.rows()));
    for (int i = 0; i < rows.rows(); ++i) found.push_back(readPlayer(rows, i));
    return found;
}

// RETURNING makes a matched player show up as a row, so false covers both an unknown uid and a
// failed statement. The device hash and the picture version are not written, even if the record
// carries other values.
bool PostgresStore::updatePlayer(const PlayerRecord& record) {
    auto db = pool_->lease();
    PgResult update(db.get(),
                    "UPDATE players SET type = $1, name = $2, head = $3, email = $4, facebook_id = $5 "
                    "WHERE uid = $6 RETURNING uid",
                    {PgParam::number(static_cast<int>(record.type)), PgParam::text(record.name),
                     PgParam::number(record.head), PgParam::text(record.email), facebookIdParam(record.facebookId),
                     PgParam::number(record.uid)});
    return update.rows() == 1;
}

// A player has one session, as uid is the table's primary key: saving a new token replaces the old
// one, which then matches nothing in sessionOwner().
bool PostgresStore::saveSession(int uid, const std::string& tokenHash) {
    auto db = pool_->lease();
    return PgResult(db.get(),
                    "INSERT INTO sessions(uid, token_hash) VALUES($1, $2) "
                    "ON CONFLICT (uid) DO UPDATE SET token_hash = EXCLUDED.token_hash",
                    {PgParam::number(uid), PgParam::text(tokenHash)})
        .ok();
}

SessionOwner PostgresStore::sessionOwner(const std::string& tokenHash) {
    auto db = pool_->lease();
    PgResult found = runOnce(db, "SELECT uid FROM sessions WHERE token_hash = $1", {PgParam::text(tokenHash)});
    if (!found.ok()) return {};
    if (found.rows() != 1) return {Lookup::Missing, 0};
    return {Lookup::Found, static_cast<int>(found.integer(0, 0))};
}

// The WHERE on the upsert decides whether a row comes back. With 900 held, an offer of 950 is
// stored and returned as taken; an offer of 900 fails 900 < 900, returns no row, and the second
// query reads the held score with its earlier stamp. A refused offer still uses up a number of
// score_stamps, so stamps give an order but have gaps.
std::optional<BestScore> PostgresStore::offerLevelScore(int uid, int level, std::int64_t score) {
    auto db = pool_->lease();
    // One statement: the better score wins; an equal score keeps the earlier one.
    PgResult taken(db.get(),
                   "INSERT INTO level_scores(uid, level, score, stamp) VALUES($1, $2, $3, nextval('score_stamps')) "
                   "ON CONFLICT (uid, level) DO UPDATE SET score = EXCLUDED.score, stamp = EXCLUDED.stamp "
                   "WHERE level_scores.score < EXCLUDED.score RETURNING score, stamp",
                   {PgParam::number(uid), PgParam::number(level), PgParam::number(score)});
    if (!taken.ok()) return std::nullopt;
    if (taken.rows() == 1) return BestScore{taken.integer(0, 0), taken.integer(0, 1), true};
    PgResult held(db.get(), "SELECT score, stamp FROM level_scores WHERE uid = $1 AND level = $2",
                  {PgParam::number(uid), PgParam::number(level)});
    if (held.rows() != 1) return std::nullopt;
    return BestScore{held.integer(0, 0), held.integer(0, 1), false};
}

SessionScoreOffer PostgresStore::offerLevelScoreInSession(const std::string& tokenHash, int uid, int level,
                                                          std::int64_t score) {
    // The hand-over comes before any lease: a caller waiting for its batch must not hold one of
    // the connections that the writers lease from the same pool.
    if (writer_) return writer_->offer(tokenHash, uid, level, score);
    auto db = pool_->lease();
    PgResult taken = runOnce(db, kSessionScoreOfferSql,
                             {PgParam::text(tokenHash), PgParam::number(uid), PgParam::number(level),
                              PgParam::number(score)});
    // The lease is still held here because the reading of the row may query the best score again
    // on this connection.
    return sessionScoreOfferOf(taken, db.get(), uid, level, score);
}

// Level 1 lands at index 0, and a level without a score stays 0. With a levelCount of 3, rows (1,
// 500), (3, 700) and (4, 90) give 500, 0, 700; level 4 is out of range and skipped. A negative
// count gives an empty list.
std::optional<std::vector<std::int64_t>> PostgresStore::levelScores(int uid, int levelCount) {
    std::vector<std::int64_t> scores(static_cast<std::size_t>(std::max(levelCount, 0)), 0);
    auto db = pool_->lease();
    PgResult rows(db.get(), "SELECT level, score FROM level_scores WHERE uid = $1", {PgParam::number(uid)});
    if (!rows.ok()) return std::nullopt;
    for (int i = 0; i < rows.rows(); ++i) {
        const std::int64_t level = rows.integer(i, 0);
        if (level >= 1 && level <= levelCount) scores[static_cast<std::size_t>(level - 1)] = rows.integer(i, 1);
    }
    return scores;
}

// The visitor runs while the connection and its transaction are open, so slow work in it holds
// both, and a store call made from it takes a further connection. All slices come from the
// cursor's one snapshot. On false the visitor may already have seen earlier slices, so the caller
// must treat what it collected as incomplete.
bool PostgresStore::forEachLevelScore(const std::function<void(const LevelScoreRow&)>& visit) {
    auto db = pool_->lease();
    // A cursor, so a board of millions is read in slices instead of one huge result.
    if (!pgExecute(db.get(), "BEGIN") ||
        !pgExecute(db.get(), "DECLARE all_scores NO SCROLL CURSOR FOR SELECT uid, level, score, stamp FROM level_scores")) {
        pgExecute(db.get(), "ROLLBACK");
        return false;
    }
    bool ok = true;
    for (;;) {
        PgResult slice(db.get(), "FETCH 50000 FROM all_scores");
        if (!slice.ok()) {
            ok = false;
            break;
        }
        // The end is an empty slice, not a short one: 120000 rows arrive as 50000, 50000 and
        // 20000, then a fourth fetch returns none.
        if (slice.rows() == 0) break;
        for (int i = 0; i < slice.rows(); ++i) {
            visit({static_cast<int>(slice.integer(i, 0)), static_cast<int>(slice.integer(i, 1)), slice.integer(i, 2),
                   slice.integer(i, 3)});
        }
    }
    // Either way the transaction ends, and the cursor with it, before the lease returns the
    // connection for others to use.
    pgExecute(db.get(), ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

// The level counts first and the score only breaks ties. Against a held level 12 with 3000, level
// 13 with 100 replaces it, while level 12 with 3000 changes nothing. True means the statement ran,
// not that the offer was better.
bool PostgresStore::offerEndlessScore(int uid, int modal, int level, std::int64_t score) {
    auto db = pool_->lease();
    return PgResult(db.get(),
                    "INSERT INTO endless_scores(uid, modal, level, score) VALUES($1, $2, $3, $4) "
                    "ON CONFLICT (uid, modal) DO UPDATE SET level = EXCLUDED.level, score = EXCLUDED.score "
                    "WHERE endless_scores.level < EXCLUDED.level OR "
                    "(endless_scores.level = EXCLUDED.level AND endless_scores.score < EXCLUDED.score)",
                    {PgParam::number(uid), PgParam::number(modal), PgParam::number(level), PgParam::number(score)})
        .ok();
}

std::optional<EndlessRecord> PostgresStore::endlessScore(int uid, int modal) {
    auto db = pool_->lease();
    PgResult found(db.get(), "SELECT level, score FROM endless_scores WHERE uid = $1 AND modal = $2",
                   {PgParam::number(uid), PgParam::number(modal)});
    if (!found.ok()) return std::nullopt;
    // No row is a valid answer, given as a default record; nothing at all is kept for a failed
    // query.
    if (found.rows() != 1) return EndlessRecord{};
    return EndlessRecord{static_cast<int>(found.integer(0, 0)), found.integer(0, 1)};
}

// The steps hang on each other inside one statement. For an unknown player the EXISTS selects no
// row, saved stays empty, the comparison with its NULL uid updates nobody, and the call returns
// nothing. Otherwise the version goes up by one at each save, also when the bytes are the same.
std::optional<int> PostgresStore::savePicture(int uid, PictureKind kind, const std::string& bytes) {
    auto db = pool_->lease();
    // The picture and its new version in one transaction.
    PgResult saved(db.get(),
                   "WITH saved AS (INSERT INTO pictures(uid, kind, bytes) "
                   "SELECT $1, $2, $3 WHERE EXISTS (SELECT 1 FROM players WHERE uid = $1) "
                   "ON CONFLICT (uid) DO UPDATE SET kind = EXCLUDED.kind, bytes = EXCLUDED.bytes RETURNING uid) "
                   "UPDATE players SET picture_version = picture_version + 1 "
                   "WHERE uid = (SELECT uid FROM saved) RETURNING picture_version",
                   {PgParam::number(uid), PgParam::number(static_cast<int>(kind)), PgParam::bytes(bytes)});
    if (saved.rows() != 1) return std::nullopt;
    return static_cast<int>(saved.integer(0, 0));
}

// Kind, version and bytes are read by one statement, so a picture saved meanwhile cannot pair the
// new version with the old bytes.
StoreRead<StoredPicture> PostgresStore::picture(int uid) {
    auto db = pool_->lease();
    PgResult found(db.get(),
                   "SELECT p.kind, u.picture_version, p.bytes FROM pictures p JOIN players u ON u.uid = p.uid "
                   "WHERE p.uid = $1",
                   {PgParam::number(uid)});
    if (!found.ok()) return {};
    if (found.rows() != 1) return StoreRead<StoredPicture>::missing();
    StoredPicture stored;
    const std::int64_t kind = found.integer(0, 0);
    // The number is checked before the cast, so a stored kind outside 1 to 3 reads as None.
    stored.kind = kind >= 1 && kind <= 3 ? static_cast<PictureKind>(kind) : PictureKind::None;
    stored.version = static_cast<int>(found.integer(0, 1));
    // The bytes arrive in PostgreSQL's escaped text form and must be decoded. The decoded length
    // is needed because a picture may contain zero bytes.
    const std::string escaped = found.text(0, 2);
    size_t length = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(escaped.c_str()), &length);
    if (raw == nullptr) return {};
    stored.bytes.assign(reinterpret_cast<const char*>(raw), length);
    // libpq allocated the buffer, so libpq's own function must free it, after the bytes have been
    // copied out.
    PQfreemem(raw);
    return stored;
}

bool PostgresStore::saveFeedback(const FeedbackRecord& feedback) {
    auto db = pool_->lease();
    return PgResult(db.get(), "INSERT INTO feedback(content, device_hash, phone_type) VALUES($1, $2, $3)",
                    {PgParam::text(feedback.content), PgParam::text(feedback.deviceHash),
                     PgParam::number(feedback.phoneType)})
        .ok();
}

// The pool's waits are filled in after the writer's counters, since that assignment replaces the
// whole struct. Without a writer the batch figures keep their defaults.
StoreCounters PostgresStore::counters() const {
    StoreCounters counters;
    if (writer_) counters = writer_->counters();
    const PostgresConnectionPool::Waits waits = pool_->waits();
    counters.poolWaits = waits.count;
    counters.poolWaitMicros = waits.micros;
    return counters;
}

} // namespace gameserver

namespace gameserver {

// The probe leases from the same pool as the other calls, so it also waits its turn when the
// connections are all in use.
bool PostgresStore::reachable() {
    auto db = pool_->lease();
    PgResult answer(db.get(), "SELECT 1");
    return answer.ok() && answer.rows() == 1;
}

} // namespace gameserver
