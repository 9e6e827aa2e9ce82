/*
 * Keeps players, sessions, scores, pictures and feedback in SQLite tables, with one path for
 * writes and another for reads. A write is a lambda given to `writer_->run`, which tells success
 * by a bool; results come back through captured locals that count only when run gave true. A read
 * leases a connection, binds, steps and copies the row out, keeping "no row" apart from "could not
 * read". `open` must finish the layout work and find the highest stored stamp before the store
 * exists, since score stamps continue from it. Scores are compared and saved within a single
 * write, so two offers cannot overtake each other.
 */
#include "server/store/SqliteStore.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>

namespace gameserver {

namespace {

// The layout of the file; user_version tells which one a file holds. Version 2 added the
// verification queue and the verified boards; a version 1 file gains them when opened.
// Version 3 notes when a job's replay stopped being needed and when it was dropped.
constexpr int kSchemaVersion = 3;
// Runs at each open, on new and old files alike, so each statement must do no harm when its object
// is already there. IF NOT EXISTS skips an existing table whole: a column added here does not
// reach older files, which need an ALTER step of their own, as in kRetentionUpgrade.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
    uid INTEGER PRIMARY KEY AUTOINCREMENT,
    type INTEGER NOT NULL,
    name TEXT NOT NULL,
    head INTEGER NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    facebook_id TEXT UNIQUE,
    device_hash TEXT NOT NULL,
    picture_version INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS players_guest_device ON players(device_hash, uid) WHERE type = 1;
CREATE TABLE IF NOT EXISTS sessions(
    uid INTEGER PRIMARY KEY,
    token_hash TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS level_scores(
    uid INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score INTEGER NOT NULL,
    stamp INTEGER NOT NULL,
    PRIMARY KEY(uid, level)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS endless_scores(
    uid INTEGER NOT NULL,
    modal INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score INTEGER NOT NULL,
    PRIMARY KEY(uid, modal)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS pictures(
    uid INTEGER PRIMARY KEY,
    kind INTEGER NOT NULL,
    bytes BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS feedback(
    id INTEGER PRIMARY KEY,
    content TEXT NOT NULL,
    device_hash TEXT NOT NULL,
    phone_type INTEGER NOT NULL,
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS proof_jobs(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score INTEGER NOT NULL,
    replay_digest TEXT NOT NULL UNIQUE,
    replay BLOB NOT NULL,
    state INTEGER NOT NULL DEFAULT 0,
    reason TEXT NOT NULL DEFAULT '',
    parted_frame INTEGER NOT NULL DEFAULT -1,
    worker_id TEXT NOT NULL DEFAULT '',
    lease_until INTEGER NOT NULL DEFAULT 0,
    attempts INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    finished_at INTEGER NOT NULL DEFAULT 0,
    outranked_at INTEGER NOT NULL DEFAULT 0,
    replay_dropped_at INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS proof_jobs_waiting ON proof_jobs(id) WHERE state = 0;
CREATE INDEX IF NOT EXISTS proof_jobs_rejected_replays ON proof_jobs(finished_at)
    WHERE state = 2 AND replay_dropped_at = 0;
CREATE INDEX IF NOT EXISTS proof_jobs_outranked_replays ON proof_jobs(outranked_at)
    WHERE outranked_at > 0 AND replay_dropped_at = 0;
CREATE TABLE IF NOT EXISTS verified_scores(
    uid INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score INTEGER NOT NULL,
    stamp INTEGER NOT NULL,
    sequence INTEGER NOT NULL UNIQUE,
    PRIMARY KEY(uid, level)) WITHOUT ROWID;
)sql";

// A layout 2 file's queue gains the two retention columns; a verified job that is not its
// player's verified best is taken as outranked when it got its verdict. One transaction with
// the version mark, so a file is never left with the columns but the older number.
const char* const kRetentionUpgrade = R"sql(
BEGIN;
ALTER TABLE proof_jobs ADD COLUMN outranked_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE proof_jobs ADD COLUMN replay_dropped_at INTEGER NOT NULL DEFAULT 0;
UPDATE proof_jobs SET outranked_at = finished_at WHERE state = 1 AND NOT EXISTS (
    SELECT 1 FROM verified_scores v
    WHERE v.uid = proof_jobs.uid AND v.level = proof_jobs.level AND v.stamp = proof_jobs.id);
PRAGMA user_version=3;
COMMIT;
)sql";

// The order is a contract with readPlayer, which fetches by position: a column added in the middle
// shifts the ones after it. coalesce turns a NULL Facebook id into the empty string that
// PlayerRecord uses for "none".
const char* const kPlayerColumns =
    "uid, type, name, head, email, coalesce(facebook_id, ''), device_hash, picture_version";

// Needs a row under the statement, so call it only after step() gave true.
PlayerRecord readPlayer(SqliteStatement& row) {
    PlayerRecord record;
    record.uid = static_cast<int>(row.integer(0));
    // Only 0 reads as Facebook; another number falls back to Guest instead of becoming an enum
    // value without a name.
    record.type = row.integer(1) == 0 ? PlayerType::Facebook : PlayerType::Guest;
    record.name = row.text(2);
    record.head = static_cast<int>(row.integer(3));
    record.email = row.text(4);
    record.facebookId = row.text(5);
    record.deviceHash = row.text(6);
    record.pictureVersion = static_cast<int>(row.integer(7));
    return record;
}

// An empty id must be stored as NULL: facebook_id is UNIQUE, and SQLite lets many rows hold NULL
// there, while a second empty string would be refused. Without this only one unbound guest could
// exist.
void bindFacebookId(SqliteStatement& statement, int position, const std::string& id) {
    if (id.empty())
        statement.bindNull(position);
    else
        statement.bind(position, id);
}

// Wall-clock time since the Unix epoch. It can step back when the system clock is set, so
// nextStamp does not rely on it alone.
std::int64_t nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The condition is pasted into the SQL as it stands, so pass fixed text and leave values to `?`
// parameters.
std::string playerQuery(const char* where) {
    return std::string("SELECT ") + kPlayerColumns + " FROM players WHERE " + where;
}

} // namespace

// The lock is taken before the file is opened or changed, so that a second server stops here,
// ahead of the layout upgrade. Each early return releases what was gathered so far through the
// unique_ptrs.
std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path) {
    auto lock = DatabaseLock::take(path);
    if (!lock) return nullptr;
    auto writer = SqliteConnection::open(path, true);
    if (!writer) return nullptr;
    if (!writer->execute("PRAGMA journal_mode=WAL") || !writer->execute("PRAGMA synchronous=FULL"))
        return nullptr;
    std::int64_t version = -1;
    {
        // The inner scope ends this query, and with it the open read, before the layout is changed
        // on the same connection.
        auto query = writer->query("PRAGMA user_version");
        if (query && query->step()) version = query->integer(0);
    }
    // Checked before anything alters the tables: a file marked 4 is turned away untouched by a
    // server that knows 3.
    if (version > kSchemaVersion) {
        engine::log("store: %s has layout %lld, newer than this server's %d", path.c_str(),
                    static_cast<long long>(version), kSchemaVersion);
        return nullptr;
    }
    // Only a version 2 file has a proof_jobs table without the retention columns. A new file
    // (version 0) or a version 1 file has no such table yet and gets the full one from kSchema.
    // This must come before kSchema, whose partial indexes name outranked_at and replay_dropped_at
    // and would fail without them.
    if (version == 2 && !writer->execute(kRetentionUpgrade)) return nullptr;
    std::string markVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (!writer->execute(kSchema) || !writer->execute(markVersion.c_str())) return nullptr;
    std::int64_t lastStamp = 0;
    {
        // Stamps go on from the highest one stored, so they keep rising over a restart even if the
        // clock was set back meanwhile. The aggregate gives one row even for an empty table (0 by
        // the coalesce), so a missing row here means the read failed.
        auto query = writer->query("SELECT coalesce(max(stamp), 0) FROM level_scores");
        if (!query || !query->step()) return nullptr;
        lastStamp = query->integer(0);
    }
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(std::move(lock), path, std::move(writer), lastStamp));
}

// No write can be handed in until the constructor returns, so lastStamp_ is set before the first
// nextStamp, although the writer is made ahead of it.
SqliteStore::SqliteStore(std::unique_ptr<DatabaseLock> lock, std::string path,
                         std::unique_ptr<SqliteConnection> writer, std::int64_t lastStamp)
    : lock_(std::move(lock)), readers_(std::move(path)),
      writer_(std::make_unique<GroupCommit>(std::move(writer))), lastStamp_(lastStamp) {}

// Members go in reverse order of declaration: the writer, then the pooled readers, then the lock.
// Moving lock_ down in the class would let another server in while connections are still open.
SqliteStore::~SqliteStore() = default;

std::int64_t SqliteStore::nextStamp() {
    // With a last stamp of 1000, a clock at 990 gives 1001 and a clock at 5000 gives 5000. Two
    // scores saved within one microsecond thus still get different stamps in the order they were
    // saved. A write that fails afterwards leaves a gap, which does no harm because only the order
    // counts.
    lastStamp_ = std::max(nowMicros(), lastStamp_ + 1);
    return lastStamp_;
}

std::optional<PlayerRecord> SqliteStore::createPlayer(const PlayerRecord& fields) {
    // The uid and picture version of the argument are ignored: the database picks the uid, and a
    // new player starts at version 0.
    PlayerRecord created = fields;
    bool ok = writer_->run([&](SqliteConnection& db) {
        auto insert = db.query("INSERT INTO players(type, name, head, email, facebook_id, "
                               "device_hash, picture_version) VALUES(?, ?, ?, ?, ?, ?, 0)");
        if (!insert) return false;
        insert->bind(1, static_cast<std::int64_t>(fields.type))
            .bind(2, fields.name)
            .bind(3, static_cast<std::int64_t>(fields.head))
            .bind(4, fields.email);
        bindFacebookId(*insert, 5, fields.facebookId);
        insert->bind(6, fields.deviceHash);
        if (!insert->run()) return false;
        // Must be read inside this piece, right after the insert: the connection is shared by all
        // writes, and the next insert on it changes the value.
        created.uid = static_cast<int>(db.lastInsertId());
        created.pictureVersion = 0;
        return true;
    });
    // `created` may already carry a uid when the write fails later, so only `ok` decides whether
    // it is handed out.
    if (!ok) return std::nullopt;
    return created;
}

namespace {

// The first player of a query whose one parameter `bind` sets: missing only when the query
// ran to its end without a row, unavailable when it could not run.
template <typename Bind>
StoreRead<PlayerRecord> firstPlayer(SqliteReaderPool& readers, const std::string& sql, Bind bind) {
    // The lease is declared before the query, so it is destroyed after it: the statement is reset
    // before the connection goes back to the pool. The other reads keep the same order; swapping
    // it would touch a statement on a connection another thread may already hold.
    auto db = readers.lease();
    if (!db) return {};
    auto query = db->query(sql.c_str());
    if (!query) return {};
    bind(*query);
    if (query->step()) return readPlayer(*query);
    // step() gives false both at the end and on an error, so failed() must be asked before the
    // player is called missing.
    if (query->failed()) return {};
    return StoreRead<PlayerRecord>::missing();
}

// `text` is captured by reference, which holds because the query is bound, read and reset before
// firstPlayer returns.
StoreRead<PlayerRecord> playerByText(SqliteReaderPool& readers, const std::string& sql, const std::string& text) {
    return firstPlayer(readers, sql, [&](SqliteStatement& query) { query.bind(1, text); });
}

} // namespace

StoreRead<PlayerRecord> SqliteStore::player(int uid) {
    // Built once and shared by all threads. Connections keep prepared statements by their SQL
    // text, so the same text finds the same statement again.
    static const std::string sql = playerQuery("uid = ?");
    return firstPlayer(readers_, sql,
                       [uid](SqliteStatement& query) { query.bind(1, static_cast<std::int64_t>(uid)); });
}

StoreRead<PlayerRecord> SqliteStore::playerByFacebookId(const std::string& facebookId) {
    // An empty id finds nobody, since players without one hold NULL, and NULL equals nothing in
    // SQL.
    static const std::string sql = playerQuery("facebook_id = ?");
    return playerByText(readers_, sql, facebookId);
}

StoreRead<PlayerRecord> SqliteStore::guestByDevice(const std::string& deviceHash) {
    // `type = 1` is written out rather than bound so that it matches the condition of the index
    // players_guest_device. That index is ordered by device_hash, then uid, so the lowest uid is
    // its first entry for the device.
    static const std::string sql = playerQuery("type = 1 AND device_hash = ? ORDER BY uid LIMIT 1");
    return playerByText(readers_, sql, deviceHash);
}

std::optional<std::vector<PlayerRecord>> SqliteStore::players(const std::vector<int>& uids) {
    std::vector<PlayerRecord> found;
    auto db = readers_.lease();
    if (!db) return std::nullopt;
    static const std::string sql = playerQuery("uid = ?");
    found.reserve(uids.size());
    // One indexed look-up per uid: a page holds at most a few dozen players.
    for (int uid : uids) {
        // Each turn gets the same prepared statement; the query's end resets it before the next
        // uid is bound.
        auto query = db->query(sql.c_str());
        if (!query) return std::nullopt;
        query->bind(1, static_cast<std::int64_t>(uid));
        // A uid without a player is skipped, and a repeated uid gives its player twice: for 5, 9,
        // 5 with no player 9 the result is two records of 5. The result can therefore be shorter
        // than `uids`, and callers must match by uid, not by index.
        if (query->step()) found.push_back(readPlayer(*query));
        // One failed look-up drops the whole result, so a partial list is not mistaken for players
        // that do not exist.
        if (query->failed()) return std::nullopt;
    }
    return found;
}

bool SqliteStore::updatePlayer(const PlayerRecord& record) {
    return writer_->run([&](SqliteConnection& db) {
        auto update = db.query("UPDATE players SET type = ?, name = ?, head = ?, email = ?, "
                               "facebook_id = ? WHERE uid = ?");
        if (!update) return false;
        update->bind(1, static_cast<std::int64_t>(record.type))
            .bind(2, record.name)
            .bind(3, static_cast<std::int64_t>(record.head))
            .bind(4, record.email);
        bindFacebookId(*update, 5, record.facebookId);
        update->bind(6, static_cast<std::int64_t>(record.uid));
        // An UPDATE that matches no row is no error in SQL, so the count of changed rows is what
        // reveals an unknown uid. A Facebook id that another player holds breaks the UNIQUE rule
        // and fails in run(). The device hash and picture version of `record` are not written.
        return update->run() && db.changes() == 1;
    });
}

bool SqliteStore::saveSession(int uid, const std::string& tokenHash) {
    return writer_->run([&](SqliteConnection& db) {
        // REPLACE removes any row that clashes on uid or on token_hash. Thus a new login ends the
        // uid's older session, and a hash held by another uid would move to this one.
        auto save = db.query("INSERT OR REPLACE INTO sessions(uid, token_hash) VALUES(?, ?)");
        if (!save) return false;
        save->bind(1, static_cast<std::int64_t>(uid)).bind(2, tokenHash);
        return save->run();
    });
}

SessionOwner SqliteStore::sessionOwner(const std::string& tokenHash) {
    auto db = readers_.lease();
    if (!db) return {};
    auto query = db->query("SELECT uid FROM sessions WHERE token_hash = ?");
    if (!query) return {};
    query->bind(1, tokenHash);
    if (query->step()) return {Lookup::Found, static_cast<int>(query->integer(0))};
    return {query->failed() ? Lookup::Unavailable : Lookup::Missing, 0};
}

// Inside a writer piece: keeps the better of the offer and the best held.
bool SqliteStore::offerInPiece(SqliteConnection& db, int uid, int level, std::int64_t score, BestScore& best) {
    {
        // Read on the writer's own connection, not a pooled one: it sees writes made earlier in
        // the same batch, which readers cannot see before the commit. No other piece runs between
        // this read and the save below.
        auto held = db.query("SELECT score, stamp FROM level_scores WHERE uid = ? AND "
                             "level = ?");
        if (!held) return false;
        held->bind(1, static_cast<std::int64_t>(uid)).bind(2, static_cast<std::int64_t>(level));
        // `>=` lets the first to reach a score keep it: with 500 held, an offer of 500 returns the
        // old stamp and improved = false. Returning true here means the offer was dealt with, not
        // that it won.
        if (held->step() && held->integer(0) >= score) {
            best = {held->integer(0), held->integer(1), false};
            return true;
        }
        // Without this check a failed read would look like "no score yet", and a lower offer could
        // replace a better one.
        if (held->failed()) return false;
    }
    // Taken only once the offer has won, so a losing offer leaves the held stamp and its place
    // among equal scores alone.
    std::int64_t stamp = nextStamp();
    auto save = db.query("INSERT OR REPLACE INTO level_scores(uid, level, score, stamp) "
                         "VALUES(?, ?, ?, ?)");
    if (!save) return false;
    save->bind(1, static_cast<std::int64_t>(uid))
        .bind(2, static_cast<std::int64_t>(level))
        .bind(3, score)
        .bind(4, stamp);
    if (!save->run()) return false;
    best = {score, stamp, true};
    return true;
}

std::optional<BestScore> SqliteStore::offerLevelScore(int uid, int level, std::int64_t score) {
    BestScore best;
    // `best` is filled inside the piece but belongs to this call; it is returned only when the
    // write went through.
    bool ok = writer_->run([&](SqliteConnection& db) { return offerInPiece(db, uid, level, score, best); });
    if (!ok) return std::nullopt;
    return best;
}

SessionScoreOffer SqliteStore::offerLevelScoreInSession(const std::string& tokenHash, int uid, int level,
                                                        std::int64_t score) {
    SessionScoreOffer offer;
    // Stays Unavailable if the piece gives up before the session is judged.
    Lookup session = Lookup::Unavailable;
    bool ok = writer_->run([&](SqliteConnection& db) {
        {
            auto owner = db.query("SELECT uid FROM sessions WHERE token_hash = ?");
            if (!owner) return false;
            owner->bind(1, tokenHash);
            const bool found = owner->step();
            if (owner->failed()) return false;
            // A token that logs in a different uid counts as Missing, the same as an unknown
            // token. The piece returns true because the check itself worked; false would turn the
            // answer into Unavailable.
            if (!found || owner->integer(0) != uid) {
                session = Lookup::Missing;
                return true;
            }
        }
        session = Lookup::Found;
        // Runs in the same piece as the check, so a new login cannot replace the session between
        // the two.
        return offerInPiece(db, uid, level, score, offer.best);
    });
    // The session may already be marked Found when the save fails; the failure wins, so that Found
    // always comes with a usable `best`.
    offer.session = ok ? session : Lookup::Unavailable;
    return offer;
}

std::optional<std::vector<std::int64_t>> SqliteStore::levelScores(int uid, int levelCount) {
    // A negative count becomes an empty list instead of a huge size after the cast.
    std::vector<std::int64_t> scores(static_cast<std::size_t>(std::max(levelCount, 0)), 0);
    auto db = readers_.lease();
    if (!db) return std::nullopt;
    auto query = db->query("SELECT level, score FROM level_scores WHERE uid = ?");
    if (!query) return std::nullopt;
    query->bind(1, static_cast<std::int64_t>(uid));
    while (query->step()) {
        std::int64_t level = query->integer(0);
        // Levels count from 1 and the list from 0: with levelCount 3, level 3 goes to index 2,
        // while a stored level 0 or 4 is passed over. The check also guards the write below
        // against running outside the list.
        if (level >= 1 && level <= levelCount)
            scores[static_cast<std::size_t>(level - 1)] = query->integer(1);
    }
    if (query->failed()) return std::nullopt;
    return scores;
}

bool SqliteStore::forEachLevelScore(const std::function<void(const LevelScoreRow&)>& visit) {
    auto db = readers_.lease();
    if (!db) return false;
    auto query = db->query("SELECT uid, level, score, stamp FROM level_scores");
    if (!query) return false;
    while (query->step()) {
        // Rows are handed over as they are read, with the lease still held. A slow visitor keeps
        // this snapshot open, and one that reads from the store takes a second connection.
        visit({static_cast<int>(query->integer(0)), static_cast<int>(query->integer(1)),
               query->integer(2), query->integer(3)});
    }
    // On false the visitor may already have seen some rows, so what it built from them is
    // incomplete.
    return !query->failed();
}

bool SqliteStore::offerEndlessScore(int uid, int modal, int level, std::int64_t score) {
    return writer_->run([&](SqliteConnection& db) {
        {
            auto held = db.query("SELECT level, score FROM endless_scores WHERE uid = ? AND "
                                 "modal = ?");
            if (!held) return false;
            held->bind(1, static_cast<std::int64_t>(uid)).bind(2, static_cast<std::int64_t>(modal));
            if (held->step()) {
                std::int64_t heldLevel = held->integer(0);
                std::int64_t heldScore = held->integer(1);
                // Level decides first and score only within the same level. With level 12 and
                // score 300 held, level 11 with 900 is dropped, while level 12 with 301 is saved.
                // A dropped offer still gives true: the better record is in place.
                if (heldLevel > level || (heldLevel == level && heldScore >= score)) return true;
            }
            if (held->failed()) return false;
        }
        auto save = db.query("INSERT OR REPLACE INTO endless_scores(uid, modal, level, score) "
                             "VALUES(?, ?, ?, ?)");
        if (!save) return false;
        save->bind(1, static_cast<std::int64_t>(uid))
            .bind(2, static_cast<std::int64_t>(modal))
            .bind(3, static_cast<std::int64_t>(level))
            .bind(4, score);
        return save->run();
    });
}

std::optional<EndlessRecord> SqliteStore::endlessScore(int uid, int modal) {
    auto db = readers_.lease();
    if (!db) return std::nullopt;
    auto query = db->query("SELECT level, score FROM endless_scores WHERE uid = ? AND modal = ?");
    if (!query) return std::nullopt;
    query->bind(1, static_cast<std::int64_t>(uid)).bind(2, static_cast<std::int64_t>(modal));
    // No row is a valid answer, a record of zeros; only a failed read gives nothing.
    if (!query->step()) return query->failed() ? std::nullopt : std::optional<EndlessRecord>(EndlessRecord{});
    return EndlessRecord{static_cast<int>(query->integer(0)), query->integer(1)};
}

std::optional<int> SqliteStore::savePicture(int uid, PictureKind kind, const std::string& bytes) {
    int version = 0;
    // The picture and its version number change in one piece, so a reader does not see new bytes
    // under the old version.
    bool ok = writer_->run([&](SqliteConnection& db) {
        auto save = db.query("INSERT OR REPLACE INTO pictures(uid, kind, bytes) VALUES(?, ?, ?)");
        if (!save) return false;
        save->bind(1, static_cast<std::int64_t>(uid))
            .bind(2, static_cast<std::int64_t>(kind))
            .bindBlob(3, bytes);
        if (!save->run()) return false;
        // The new number is returned by the update itself, so no second query is needed. SQLite
        // makes all changes of an UPDATE with RETURNING before it gives the first row, so one step
        // is enough.
        auto bump = db.query("UPDATE players SET picture_version = picture_version + 1 "
                             "WHERE uid = ? RETURNING picture_version");
        if (!bump) return false;
        bump->bind(1, static_cast<std::int64_t>(uid));
        // For a uid without a player the update matches nothing and gives no row, so the save is
        // reported as failed.
        if (!bump->step()) return false;
        version = static_cast<int>(bump->integer(0));
        return true;
    });
    if (!ok) return std::nullopt;
    return version;
}

StoreRead<StoredPicture> SqliteStore::picture(int uid) {
    auto db = readers_.lease();
    if (!db) return {};
    // One statement reads one snapshot, so the version belongs to these bytes even while a new
    // upload is being committed.
    auto query = db->query("SELECT p.kind, p.bytes, u.picture_version FROM pictures p "
                           "JOIN players u ON u.uid = p.uid WHERE p.uid = ?");
    if (!query) return {};
    query->bind(1, static_cast<std::int64_t>(uid));
    if (!query->step()) return query->failed() ? StoreRead<StoredPicture>{} : StoreRead<StoredPicture>::missing();
    StoredPicture stored;
    std::int64_t kind = query->integer(0);
    // The range is checked before the cast, so a number outside 1 to 3 becomes None.
    stored.kind = kind >= 1 && kind <= 3 ? static_cast<PictureKind>(kind) : PictureKind::None;
    stored.bytes = query->text(1);
    stored.version = static_cast<int>(query->integer(2));
    return stored;
}

bool SqliteStore::saveFeedback(const FeedbackRecord& feedback) {
    return writer_->run([&](SqliteConnection& db) {
        auto save = db.query("INSERT INTO feedback(content, device_hash, phone_type, created_at) "
                             "VALUES(?, ?, ?, ?)");
        if (!save) return false;
        // created_at is in whole seconds, unlike the score stamps in microseconds:
        // 1700000000123456 is stored as 1700000000.
        save->bind(1, feedback.content)
            .bind(2, feedback.deviceHash)
            .bind(3, static_cast<std::int64_t>(feedback.phoneType))
            .bind(4, nowMicros() / 1000000);
        return save->run();
    });
}

StoreCounters SqliteStore::counters() const { return writer_->counters(); }

} // namespace gameserver

namespace gameserver {

// Asks through the readers alone, so the answer does not wait behind a batch of writes and says
// nothing about the writer.
bool SqliteStore::reachable() {
    auto db = readers_.lease();
    if (!db) return false;
    auto query = db->query("SELECT 1");
    return query && query->step();
}

} // namespace gameserver
