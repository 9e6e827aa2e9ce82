#pragma once
// The proofs of the best scores on their way to the game server. A finished game that made the
// player's best score on a level leaves its replay in the proof store; the proof goes up once
// an answer shows that the server keeps that very score as the player's best on the level (the
// answer of the score upload, or after a login the answer listing every level's best): so a
// proof always follows its score upload, never replaces it.
//
// One proof upload is in flight at a time; the others wait their turn. The answer decides what
// happens to the proof: taken (0), refused for good (1 unreadable, 7 too large) or already
// known to the server (10): it is dropped; anything else (try later, no session, no answer):
// it is kept and sent again with the score upload's back-off. A proof outlives a restart
// (the store's files) and goes again after the next login. Main thread only.

#include "tavosns/SNSUploadRetry.h"
#include "tavosns/ScoreProofs.h"

#include <functional>
#include <map>
#include <set>
#include <string>

class CSNSProofUploads {
public:
    // Sends the proof; false when it cannot go now (no player logged in).
    using Send = std::function<bool(const CScoreProofs::Proof&)>;

    // The answers that end a proof's life.
    static constexpr int ERR_UNREADABLE = 1;
    static constexpr int ERR_TOO_LARGE = 7;
    static constexpr int ERR_ALREADY_KNOWN = 10;

    // Loads the proofs kept in the folder.
    CSNSProofUploads(const std::string& folder, int uploadAction, Send send);

    // A finished game of the level. Kept when its score is at least the best the player's
    // record holds for the level (the record may have taken the score already) and better than
    // the proof kept; sent at once when the server is known to keep that score already.
    void keepGame(int level, int score, const std::string& replayText, int recordBest);
    // An answer showed the best the server keeps for the player on the level. A proof of that
    // score goes; a proof of a lower score can never count and is dropped.
    void serverKeeps(int level, int score);
    // The answer of the proof upload of the level (errCode -1: none could be read).
    void answered(int level, int errCode, double nowSeconds);
    // Failed proofs whose back-off wait is over (all of them with `ignoreWait`) go again.
    void retryDue(double nowSeconds, bool ignoreWait);

    // The level whose proof is in flight, 0 when none.
    int inFlightLevel() const { return inFlight_.level; }
    const CScoreProofs& store() const { return store_; }
    const CSNSUploadRetry& retries() const { return retry_; }

private:
    // An answer of this run showed the server keeps exactly this score on the level.
    bool serverHolds(int level, int score) const;
    // The level's proof may go (once nothing is in flight).
    void markDue(int level);
    // Sends the next proof that may go, unless one is in flight.
    void sendNext();

    struct InFlight {
        int level = 0;
        // Which proof of the level: a better game may replace it while it is on its way.
        long order = 0;
    };

    CScoreProofs store_;
    int uploadAction_;
    Send send_;
    CSNSUploadRetry retry_;
    // Levels whose proof goes as soon as nothing is in flight.
    std::set<int> due_;
    InFlight inFlight_;
    // This run: the best the server keeps for the player, by level.
    std::map<int, int> serverBest_;
};
