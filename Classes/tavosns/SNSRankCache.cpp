/*
 * Places the player in cached rank lists between server answers. The classic and arcade re-ranks
 * give reRankList their own comparison, rank setter and fallback; it takes the player out of the
 * list, lets placeInList renumber the entries, and stores the list with the player back in it.
 * When the player beats nobody listed, the fallback interpolates a rank from the last listed user
 * and the values in the self cache, then writes the estimate back there as the base of the next
 * one. Friend ranking and the choice of a challenge user work apart from this, on the same user
 * records.
 */
#include "tavosns/SNSRankCache.h"

#include "platform/GameRandom.h"

#include <algorithm>
#include <ctime>

namespace {

// The player's rank below the last listed user, by linear interpolation between that user
// (rank r, value t) and the player's last values known to the server (rank c, value u), for
// the player's value s now: ranks per point in double precision kept as a float, the points
// gained (plus extra) times that, cut towards zero and never negative. Wide arithmetic:
// server values may be extreme. t must differ from u.
int estimatedRank(int c, int r, int t, int u, int s, bool descending, double extra) {
    // Descending example: c = 1000 at u = 3200, last listed r = 100 at t = 5000, now s = 3500. The
    // ratio is 900 / 1800 = 0.5 rank per point, the gain 300 * 0.5 = 150, the result 850.
    const double ranks = static_cast<double>(c) - r;
    const auto ratio = static_cast<float>(descending ? ranks / (static_cast<double>(t) - u)
                                                     : ranks / (static_cast<double>(u) - t));
    const double delta =
        (descending ? static_cast<double>(s) - u : static_cast<double>(u) - s) + extra;
    const float gain = static_cast<float>(delta) * ratio;
    // Written as a negation so that NaN also ends here and keeps rank c.
    if (!(gain > 0.0f)) return c;
    // Converting a float beyond the int range is undefined, so the gain is capped before the cast.
    if (gain >= 2147483647.0f) return c - 2147483647;
    return c - static_cast<int>(gain);
}

size_t levelIndex(int level) {
    return static_cast<size_t>(level - 1);
}

bool isLevelInRange(int level) {
    return level >= 1 && level <= CUser::LEVEL_COUNT;
}

} // namespace

// Call this before remember, which takes no board: the switch made here decides which board the
// remembered uids belong to. On false, uid is left untouched.
bool CChallengeCache::find(int board, int slot, int& uid) {
    if (board != board_) {
        board_ = board;
        uidBySlot_.clear();
        return false;
    }
    auto found = uidBySlot_.find(slot);
    if (found == uidBySlot_.end()) return false;
    uid = found->second;
    return true;
}

// The top users per level and the challenge caches stay as they are.
void CSNSRankCache::clearRankLists() {
    rankLists_.clear();
    rankSizes_.clear();
}

CSNSRankCache::Compared CSNSRankCache::compareScores(int mine, int theirs, bool descending) {
    if (mine == theirs) return Compared::Equal;
    return (descending ? mine > theirs : mine < theirs) ? Compared::Better : Compared::Worse;
}

bool CSNSRankCache::placeInList(const std::vector<int>& list, const std::function<Compared(const CUser&)>& compare,
                                size_t firstBehindPlayer, const std::function<void(CUser&, int)>& setRank,
                                size_t& insertAt) {
    // Ties depend on the received order. With A 900, B 700 and the player at 700, a list that came
    // as A, player, B gives firstBehindPlayer 1, so B at index 1 yields: player 2, B 3. Had it
    // come as A, B, player, the value would be 2 and the player would stay behind B.
    CUser& me = *users_.GetMySelf();
    const bool skipGuest = me.m_iType == CUser::EUSER_FACEBOOK;
    int p = 0;
    bool placed = false;
    for (size_t index = 0; index < list.size(); ++index) {
        const int uid = list[index];
        ++p;
        CUser& entry = *users_.GetUserByUID(uid);
        // A Facebook player's own guest account keeps its rank and still counts.
        if (skipGuest && uid == users_.GetGuestUid()) continue;
        // Once the player is placed, the remaining entries are no longer compared and just take
        // the next number.
        const Compared result = placed ? Compared::Worse : compare(entry);
        if (result == Compared::Better || (result == Compared::Equal && index >= firstBehindPlayer)) {
            setRank(me, p);
            // p is still this entry's index plus one, so the player is inserted right in front of
            // it.
            insertAt = static_cast<size_t>(p - 1);
            ++p;
            placed = true;
        }
        setRank(entry, p);
    }
    return placed;
}

bool CSNSRankCache::reRankList(const std::string& key, const std::function<Compared(const CUser&)>& compare,
                               const std::function<void(CUser&, int)>& setRank,
                               const std::function<void(const CUser* last)>& rankBelow) {
    CUser& me = *users_.GetMySelf();
    // Works on a copy; the cached list is replaced only at the end, once the player is back in it.
    std::vector<int> list = rankLists_[key];
    if (list.empty()) return false;
    // Where the server placed the player: the entries behind it lost a tie to the player's
    // earlier score. A player not listed has the newest score and loses every tie.
    const auto listed = std::find(list.begin(), list.end(), me.uid);
    // Must be taken before the player is erased: the player's old index is then the index of the
    // first entry that stood behind.
    const size_t firstBehindPlayer = listed == list.end() ? list.size() : static_cast<size_t>(listed - list.begin());
    list.erase(std::remove(list.begin(), list.end(), me.uid), list.end());
    size_t insertAt = 0;
    // Runs before rankBelow, which reads the last user's rank that this call has just renumbered.
    if (placeInList(list, compare, firstBehindPlayer, setRank, insertAt)) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(insertAt), me.uid);
    } else {
        // A list of the player alone leaves nobody to estimate from.
        rankBelow(list.empty() ? nullptr : users_.GetUserByUID(list.back()));
        list.push_back(me.uid);
    }
    rankLists_[key] = list;
    return true;
}

bool CSNSRankCache::reRankClassic(int level, bool estimate, bool descending) {
    if (!isLevelInRange(level)) return true;
    const size_t at = levelIndex(level);
    CUser& me = *users_.GetMySelf();
    const int s = me.m_vScore[at];
    if (s <= 0) return true;
    const bool listed = reRankList(
        boardKey(false, level),
        [&](const CUser& entry) { return compareScores(s, entry.m_vScore[at], descending); },
        [&](CUser& user, int rank) { user.worldRank[at] = rank; },
        [&](const CUser* last) {
            // The self cache holds the base point of the estimate: rank c at score u. Without a
            // cached rank (c of 0 or less) the player's rank is left unchanged.
            CUser& cache = *users_.GetMySelfCache();
            const int c = cache.worldRank[at];
            const int u = cache.m_vScore[at];
            if (c > 0 && isBetter(s, u, descending) && estimate && last != nullptr) {
                const int r = last->worldRank[at];
                const int t = last->m_vScore[at];
                // Equal scores would make the interpolation divide by zero, so the cached rank
                // stands.
                if (t == u) {
                    me.worldRank[at] = c;
                } else {
                    me.worldRank[at] = estimatedRank(c, r, t, u, s, descending, 0.0);
                    // Rank and score move together, so the next estimate measures only the points
                    // gained since this one.
                    cache.worldRank[at] = me.worldRank[at];
                    cache.m_vScore[at] = s;
                    users_.saveCacheFile();
                }
            } else if (c > 0) {
                me.worldRank[at] = c;
            }
        });
    if (!listed) return true;
    CUser& entry = *users_.GetUserByUID(me.uid);
    // The book may hold a separate record under the player's uid; it gets the same values so that
    // readers going through the list see the new result.
    if (&entry != &me) {
        entry.name = me.name;
        entry.spareText = me.spareText;
        entry.photoUrl = me.photoUrl;
        entry.m_vScore[at] = me.m_vScore[at];
        entry.worldRank[at] = me.worldRank[at];
    }
    return me.worldRank[at] >= 1;
}

bool CSNSRankCache::reRankArcade(int modal, bool estimate, bool descending) {
    CUser& me = *users_.GetMySelf();
    if (me.arcadeLevel <= 0) return true;
    const bool listed = reRankList(
        boardKey(true, modal),
        [&](const CUser& entry) {
            // The level reached decides first, higher being better whatever the flag; descending
            // applies only to the scores at equal levels.
            if (entry.arcadeLevel != me.arcadeLevel)
                return entry.arcadeLevel < me.arcadeLevel ? Compared::Better : Compared::Worse;
            return compareScores(me.arcadeScore, entry.arcadeScore, descending);
        },
        [](CUser& user, int rank) { user.arcadeRank = rank; },
        [&](const CUser* last) {
            CUser& cache = *users_.GetMySelfCache();
            const int c = cache.arcadeRank;
            const bool better = me.arcadeLevel > cache.arcadeLevel ||
                                (me.arcadeLevel == cache.arcadeLevel &&
                                 isBetter(me.arcadeScore, cache.arcadeScore, descending));
            if (c > 0 && better && estimate && last != nullptr) {
                const int r = last->arcadeRank;
                const int t = last->arcadeLevel;
                const int u = cache.arcadeLevel;
                const int s = me.arcadeLevel;
                if (t == u) {
                    me.arcadeRank = c;
                } else {
                    // Interpolates over levels, not scores. The extra 0.5 lets a better score on
                    // the same level still gain: descending, with c = 1000, r = 100, t = 20 and u
                    // = s = 10, the ratio is 90 and the gain 45, giving 955.
                    me.arcadeRank = estimatedRank(c, r, t, u, s, descending, 0.5);
                    cache.arcadeRank = me.arcadeRank;
                    cache.arcadeLevel = me.arcadeLevel;
                    cache.arcadeScore = me.arcadeScore;
                    users_.saveCacheFile();
                }
            } else if (c > 0) {
                me.arcadeRank = c;
            }
        });
    if (!listed) return true;
    CUser& entry = *users_.GetUserByUID(me.uid);
    if (&entry != &me) {
        entry.arcadeLevel = me.arcadeLevel;
        entry.arcadeScore = me.arcadeScore;
        entry.arcadeRank = me.arcadeRank;
    }
    return me.arcadeRank != 0;
}

void CSNSRankCache::SortMyFriendRank(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= CUser::LEVEL_COUNT) return;
    const size_t at = static_cast<size_t>(levelIndex);
    std::vector<int64_t>& friendIds = users_.GetFriendIds();
    // Sorts the book's own id list in place, highest score first; friends with equal scores keep
    // their previous order.
    std::stable_sort(friendIds.begin(), friendIds.end(), [this, at](int64_t a, int64_t b) {
        return users_.GetPluginUserBy64ID(a)->m_vScore[at] > users_.GetPluginUserBy64ID(b)->m_vScore[at];
    });
    CUser& me = *users_.GetMySelf();
    // Zero means not placed yet, and the loop and the last line both test for it.
    me.friendRank[at] = 0;
    int n = 1;
    for (const int64_t id : friendIds) {
        CUser& friendUser = *users_.GetPluginUserBy64ID(id);
        // A tie goes to the player: friends at 900 and 700 with the player at 700 give ranks 1 and
        // 3, and the player 2.
        if (me.friendRank[at] == 0 && me.m_vScore[at] >= friendUser.m_vScore[at]) {
            me.friendRank[at] = n;
            ++n;
        }
        friendUser.friendRank[at] = n;
        ++n;
    }
    // The player is below every friend, or has none and gets rank 1.
    if (me.friendRank[at] == 0) me.friendRank[at] = n;
}

CUser* CSNSRankCache::GetChallengeUser(int level, int score, bool random) {
    if (!isLevelInRange(level)) return nullptr;
    const std::vector<int> list = GetVECUIDByKey(boardKey(false, level));
    const size_t index = levelIndex(level);
    if (random && !list.empty()) {
        // Probes the tenth entry, or the last of a shorter list. Only if that user's score is
        // above the given one is a user drawn, from the whole list; otherwise the player is
        // returned.
        const size_t probe = list.size() < 10 ? list.size() - 1 : 9;
        if (users_.GetUserByUID(list[probe])->m_vScore[index] > score) {
            gameSrand(static_cast<unsigned>(std::time(nullptr)));
            size_t pick = static_cast<size_t>(gameRand()) % list.size();
            if (pick > list.size() - 1) pick = list.size() - 1;
            return users_.GetUserByUID(list[pick]);
        }
        return users_.GetMySelf();
    }
    // Searching from the bottom finds the closest better user: for scores 900, 700, 500 and a
    // given 600, the one with 700.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        CUser* user = users_.GetUserByUID(*it);
        if (user->m_vScore[index] > score) return user;
    }
    return nullptr;
}
