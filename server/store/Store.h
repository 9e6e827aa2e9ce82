#pragma once
// The server's record of players, sessions, scores, pictures and feedback. Every write has
// reached the disk when its call returns true, so an answer sent after it never promises
// what a crash could lose. Safe to call from any thread.
//
// This is the seam for a shared database when several server processes serve the same
// players; the SQLite store is the embedded implementation.

#include "server/protocol/PictureKind.h"
#include "server/store/StoreCounters.h"
#include "server/store/StoreRead.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

// The "utype" values the game reads.
enum class PlayerType : int { Facebook = 0,
                              Guest = 1 };

struct PlayerRecord {
    int uid = 0;
    PlayerType type = PlayerType::Guest;
    std::string name;
    int head = 0;           // built-in head picture shown when there is no uploaded picture
    std::string email;      // empty when none
    std::string facebookId; // decimal text; empty for a guest never bound to Facebook
    std::string deviceHash; // hash of the device id that made the account
    int pictureVersion = 0; // 0: no uploaded picture; grows with each upload
};

// The outcome of offering a score: the best score now held and when it was reached.
struct BestScore {
    std::int64_t score = 0;
    std::int64_t stamp = 0;
    bool improved = false; // the offer became the new best
};

struct EndlessRecord {
    int level = 0;
    std::int64_t score = 0;
};

struct StoredPicture {
    PictureKind kind = PictureKind::None;
    std::string bytes;
    int version = 0;
};

struct FeedbackRecord {
    std::string content;
    std::string deviceHash;
    int phoneType = 0;
};

struct SessionOwner {
    Lookup lookup = Lookup::Unavailable;
    int uid = 0; // when Found
};

// A level-score offer made in the same transaction as the check of the uploader's session.
struct SessionScoreOffer {
    Lookup session = Lookup::Unavailable; // Found: the session logs in the uid, and best holds
    BestScore best;
};

// One best score as the rank index is rebuilt from it.
struct LevelScoreRow {
    int uid = 0;
    int level = 0;
    std::int64_t score = 0;
    std::int64_t stamp = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // Players. Creation gives the new record with its uid; nothing on a failure. The reads of
    // one player tell a failed read (unavailable) from no such player (missing).
    virtual std::optional<PlayerRecord> createPlayer(const PlayerRecord& fields) = 0;
    virtual StoreRead<PlayerRecord> player(int uid) = 0;
    virtual StoreRead<PlayerRecord> playerByFacebookId(const std::string& facebookId) = 0;
    // The guest account the device made first (the lowest uid), if it made one.
    virtual StoreRead<PlayerRecord> guestByDevice(const std::string& deviceHash) = 0;
    // The players of these uids that exist, in no particular order; nothing when the read
    // failed.
    virtual std::optional<std::vector<PlayerRecord>> players(const std::vector<int>& uids) = 0;
    // Replaces type, name, head, email and Facebook id of an existing player.
    virtual bool updatePlayer(const PlayerRecord& record) = 0;

    // Sessions: the hash of a session token and the uid it logs in. A new session of a uid
    // replaces its older one.
    virtual bool saveSession(int uid, const std::string& tokenHash) = 0;
    virtual SessionOwner sessionOwner(const std::string& tokenHash) = 0;

    // Level scores: keeps the better of the offer and the best held (higher; an equal score
    // keeps the earlier one). Nothing when the write failed.
    virtual std::optional<BestScore> offerLevelScore(int uid, int level, std::int64_t score) = 0;
    // The same offer, made only when the session of tokenHash logs in uid, with that check in
    // the offer's own transaction: one commit per upload. Missing: no such session (nothing
    // written); Unavailable: the store failed (nothing written).
    virtual SessionScoreOffer offerLevelScoreInSession(const std::string& tokenHash, int uid, int level,
                                                       std::int64_t score) = 0;
    // The best score of every level from 1 to levelCount (0 where none), index level - 1;
    // nothing when the read failed.
    virtual std::optional<std::vector<std::int64_t>> levelScores(int uid, int levelCount) = 0;
    // Every best score, for rebuilding the rank index; false when the read failed.
    virtual bool forEachLevelScore(const std::function<void(const LevelScoreRow&)>& visit) = 0;

    // Endless mode: keeps the better (higher level, then higher score) per uid and modal.
    virtual bool offerEndlessScore(int uid, int modal, int level, std::int64_t score) = 0;
    // The best held (level and score 0 when none); nothing when the read failed.
    virtual std::optional<EndlessRecord> endlessScore(int uid, int modal) = 0;

    // Pictures: stores a player's picture and gives its new version.
    virtual std::optional<int> savePicture(int uid, PictureKind kind, const std::string& bytes) = 0;
    // Missing: no such player, or no picture of theirs; unavailable: the read failed.
    virtual StoreRead<StoredPicture> picture(int uid) = 0;

    virtual bool saveFeedback(const FeedbackRecord& feedback) = 0;

    // True when the database answers a trivial query now (the operator's readiness check).
    virtual bool reachable() = 0;
    // The store's figures so far (commit batches, waits for a connection).
    virtual StoreCounters counters() const = 0;
};

} // namespace gameserver
