#pragma once
// The rank cache of the game-server client: the rank lists received per board ("<level - 1>"
// for a level's world list, "<level - 1>step" for the list around a score, "modal<n>" for an
// endless mode), the size of each board, the top user of each level, and the challenge users
// found per board. Between two server answers it re-ranks the player in a cached list, with an
// estimate of the player's world rank below the listed users, and ranks the player among the
// Facebook friends.
//
// It reads and writes the user records of the book it is given (which must outlive it), and
// saves their cache file when an estimate changes the player's last known values. Main thread
// only.

#include "tavosns/SNSUsers.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The challenge users found on one board (a level, or an endless mode), by the score or level
// they were asked for. Asking on another board forgets those of the last one.
class CChallengeCache {
public:
    // The uid found for the slot on the board; false when none is known (and, for a board
    // other than the last one asked, the cache starts over for that board).
    bool find(int board, int slot, int& uid);
    void remember(int slot, int uid) { uidBySlot_[slot] = uid; }

private:
    int board_ = 0;
    std::map<int, int> uidBySlot_;
};

class CSNSRankCache {
public:
    explicit CSNSRankCache(CSNSUsers& users) : users_(users) {}
    CSNSRankCache(const CSNSRankCache&) = delete;
    CSNSRankCache& operator=(const CSNSRankCache&) = delete;

    // The better of two scores under a board's DESC flag.
    static bool isBetter(int candidate, int than, bool descending) {
        return descending ? candidate > than : candidate < than;
    }

    // The key of a board's rank list: "<level - 1>" for a level, "modal<n>" for an endless
    // mode (the list around a score adds "step" to its level's key).
    static std::string boardKey(bool arcade, int number) {
        return arcade ? "modal" + std::to_string(number) : std::to_string(number - 1);
    }
    // A copy of the key's rank list; a missing key is entered with an empty list.
    std::vector<int> GetVECUIDByKey(const std::string& key) { return rankLists_[key]; }
    std::map<std::string, std::vector<int>>& GetRankCache() { return rankLists_; }
    std::map<std::string, int>& GetRankSize() { return rankSizes_; }
    std::map<int, int>& GetLevelTopUIDCache() { return levelTopUids_; }
    // Forgets every rank list and board size (another player logged in, a user deleted).
    void clearRankLists();
    CChallengeCache& classicChallenges() { return classicChallenges_; }
    CChallengeCache& arcadeChallenges() { return arcadeChallenges_; }

    // Re-ranks the player in the cached list of the level (1..CUser::LEVEL_COUNT) or of the
    // endless mode; with estimate, a rank below the listed users is interpolated. False when
    // the player ends up without a rank; true when there is nothing to re-rank.
    bool reRankClassic(int level, bool estimate, bool descending);
    bool reRankArcade(int modal, bool estimate, bool descending);
    // Ranks the player among the Facebook friends on the level (0-based), friends sorted by
    // their score there.
    void SortMyFriendRank(int levelIndex);
    // A user of the cached rank list of the level with a better score, or the player, or null.
    CUser* GetChallengeUser(int level, int score, bool random);

private:
    // How the player's result compares with a listed user's: better, equal or worse.
    enum class Compared { Better,
                          Equal,
                          Worse };
    static Compared compareScores(int mine, int theirs, bool descending);

    // Walks a rank list without the player, placing the player before the first entry it beats
    // and giving every entry (and the player) its new rank; false when the player ranks below
    // them all. An equal result goes after the entry, as the server ranks the earlier score
    // first, unless the entry stood behind the player in the list as it came (entries from
    // firstBehindPlayer on). insertAt receives the player's position.
    bool placeInList(const std::vector<int>& list, const std::function<Compared(const CUser&)>& compare,
                     size_t firstBehindPlayer, const std::function<void(CUser&, int)>& setRank,
                     size_t& insertAt);

    // The part both boards share: the player placed in the key's cached list (compare,
    // setRank as placeInList), or last with rankBelow given the last listed user (null when the
    // player is listed alone). False when the key has no list.
    bool reRankList(const std::string& key, const std::function<Compared(const CUser&)>& compare,
                    const std::function<void(CUser&, int)>& setRank,
                    const std::function<void(const CUser* last)>& rankBelow);

    CSNSUsers& users_;
    std::map<std::string, std::vector<int>> rankLists_;
    std::map<std::string, int> rankSizes_;
    std::map<int, int> levelTopUids_;
    CChallengeCache classicChallenges_;
    CChallengeCache arcadeChallenges_;
};
