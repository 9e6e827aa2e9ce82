// The rank cache: the rank lists received per board, the player re-ranked in them between two
// server answers, the estimate of the player's world rank below the listed users, and the
// rank among Facebook friends.
#include "engine/base/Log.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSManager.h"

#include <algorithm>
#include <cstdlib>

using jsonread::intOr;
using jsonread::isString;
using jsonread::member;
using jsonread::stringOr;

namespace {

// The player's rank below the last listed user, by linear interpolation between that user
// (rank r, value t) and the player's last values known to the server (rank c, value u), for
// the player's value s now: ranks per point in double precision kept as a float, the points
// gained (plus extra) times that, cut towards zero and never negative. Wide arithmetic:
// server values may be extreme. t must differ from u.
int estimatedRank(int c, int r, int t, int u, int s, bool descending, double extra) {
    // Example, descending: rank c 100 with value u 800, last listed rank r 50 with value t 1000,
    // and s now 840. That is 50 ranks over 200 points, or 0.25 per point; 40 points gained give 10
    // ranks, so the result is 90.
    const double ranks = static_cast<double>(c) - r;
    const auto ratio = static_cast<float>(descending ? ranks / (static_cast<double>(t) - u)
                                                     : ranks / (static_cast<double>(u) - t));
    const double delta =
        (descending ? static_cast<double>(s) - u : static_cast<double>(u) - s) + extra;
    const float gain = static_cast<float>(delta) * ratio;
    // Written as a negation so that a NaN also ends here and keeps the known rank.
    if (!(gain > 0.0f)) return c;
    // Converting a float of this size to int would be undefined, so the gain is capped. The
    // subtraction still fits because callers pass a positive c.
    if (gain >= 2147483647.0f) return c - 2147483647;
    return c - static_cast<int>(gain);
}

} // namespace

// Stores a received rank list in three steps: each entry updates its user record, the list of uids
// replaces the cached one, and the player is then re-ranked in it. Level 3 becomes index 2 and key
// "2"; modal 3 becomes key "modal3". These must match the keys used by the query actions.
void CSNSManager::OnRankDataParse(int action, const rapidjson::Value& document) {
    const bool endless = action == RA_GET_ENDLESS_SORT;
    int index = 0;
    std::string key;
    if (endless) {
        index = intOr(document, "modal", 0);
        key = "modal" + std::to_string(index);
    } else {
        index = intOr(document, "level", 0) - 1;
        key = std::to_string(index);
    }
    // A missing or too large level still gets its list cached, but scores and ranks are not
    // written to the per-level arrays.
    const bool levelInRange = index >= 0 && index < CUser::LEVEL_COUNT;
    int maxSort = 0;
    if (action == RA_GET_WORLD_SORT_BY_PAGE || endless) {
        // The total may arrive as a number or as text. Other kinds, or text without leading
        // digits, give 0.
        const rapidjson::Value* value = member(document, "maxsort");
        if (value != nullptr && value->IsInt()) {
            maxSort = value->GetInt();
        } else if (value != nullptr && value->IsString()) {
            maxSort = std::atoi(value->GetString());
        }
        engine::log("CSNSManager查询世界排行榜信息done iLevel=%d,maxRank=%d", index, maxSort);
    }
    std::vector<int> list;
    const rapidjson::Value* status = member(document, "status");
    // Without a status array the list stays empty, and storing it makes the next top query ask the
    // server again.
    if (status != nullptr && status->IsArray()) {
        for (const rapidjson::Value& entry : status->GetArray()) {
            const int uid = intOr(entry, "uuid", 0);
            CUser& user = *GetUserByUID(uid);
            // The type has to be set before the Facebook test below. An entry without one keeps
            // the type the user already had.
            user.m_iType = intOr(entry, "utype", user.m_iType);
            if (isString(entry, "username"))
                convertUtf8(user.name, stringOr(entry, "username", ""));
            if (user.m_iType == CUser::EUSER_FACEBOOK) {
                if (isString(entry, "facebookID"))
                    user.m_i64Id = jsonread::decimal64(stringOr(entry, "facebookID", ""));
                // Gives a nameless Facebook user a visible label, for example "ID:42" for uid 42.
                if (user.name.empty()) user.name = "ID:" + std::to_string(uid);
            }
            readImage(user, entry);
            const int score = intOr(entry, "score", 0);
            const int sort = jsonread::intOrCut(member(entry, "sort"), 0);
            if (endless) {
                user.arcadeLevel = intOr(entry, "level", 0);
                user.arcadeScore = score;
                user.arcadeRank = sort;
            } else if (levelInRange) {
                user.m_vScore[static_cast<size_t>(index)] = score;
                user.worldRank[static_cast<size_t>(index)] = sort;
            }
            list.push_back(uid);
            // The player may be listed through a second record with the same uid. Then both
            // records are brought into line; if the lookup returned myself_ itself, there is
            // nothing to merge.
            const bool isMine = uid == myself_->uid && &user != myself_.get();
            if (isMine && action != RA_GET_CLIENT_STEP_SORT) {
                CUser& me = *myself_;
                if (endless) {
                    const bool descending = m_bIsArcadeDESC;
                    // The better score wins, so an older server value does not undo a newer local
                    // one. With higher scores better, local 1200 and received 1000 leave 1200 in
                    // both records. The rank is taken from the server as it is.
                    const int best = isBetter(user.arcadeScore, me.arcadeScore, descending)
                                         ? user.arcadeScore
                                         : me.arcadeScore;
                    me.arcadeScore = best;
                    user.arcadeScore = best;
                    const int level = std::max(me.arcadeLevel, user.arcadeLevel);
                    me.arcadeLevel = level;
                    user.arcadeLevel = level;
                    me.arcadeRank = user.arcadeRank;
                } else if (levelInRange) {
                    const size_t at = static_cast<size_t>(index);
                    // The same merge as for the arcade score, limited to this level's slot.
                    const int best = isBetter(user.m_vScore[at], me.m_vScore[at], m_bIsClassicDESC)
                                         ? user.m_vScore[at]
                                         : me.m_vScore[at];
                    me.m_vScore[at] = best;
                    user.m_vScore[at] = best;
                    me.worldRank[at] = user.worldRank[at];
                }
                OnSaveUserCacheData();
            }
        }
    }
    // The suffix stops a list of neighbours around a score from replacing the level's top list.
    if (action == RA_GET_CLIENT_STEP_SORT) key += "step";
    rankCache_[key] = list;
    engine::log("vRank = %d, %d,iMaxSort=%d", static_cast<int>(list.size()), index, maxSort);
    if (action == RA_GET_WORLD_SORT_BY_PAGE || endless) {
        rankSize_[key] = maxSort;
        engine::log("跟新数量，iMaxSort=%d", maxSort);
    }
    // Must follow the store above, because both handlers read the list from rankCache_. The false
    // turns estimating off: the ranks have just come from the server.
    if (action == RA_GET_WORLD_SORT_BY_PAGE) DoClassicRankChacheUpdateHandle(index + 1, false);
    if (endless) DoArcadeRankChacheUpdateHandle(index, false);
}

// Numbers the listed users from 1 and makes room for the player before the first entry that
// goesBefore accepts. With scores 900, 700, 500 and the player at 700, higher being better, the
// ranks become 1, player 2, then 3 and 4, and insertAt is 1. The player's uid must already be out
// of the list. If no entry is accepted, it returns false and leaves insertAt alone.
bool CSNSManager::placeInList(const std::vector<int>& list,
                              const std::function<bool(const CUser&)>& goesBefore,
                              const std::function<void(CUser&, int)>& setRank, size_t& insertAt) {
    CUser& me = *myself_;
    const bool skipGuest = me.m_iType == CUser::EUSER_FACEBOOK;
    int p = 0;
    bool placed = false;
    for (const int uid : list) {
        ++p;
        CUser& entry = *GetUserByUID(uid);
        // A Facebook player's own guest account keeps its rank and still counts.
        if (skipGuest && uid == guestUid_) continue;
        if (!placed && goesBefore(entry)) {
            setRank(me, p);
            insertAt = static_cast<size_t>(p - 1);
            ++p;
            placed = true;
        }
        setRank(entry, p);
    }
    return placed;
}

// Re-ranks the player in the cached list of one level. It returns true when there is nothing to
// do, such as no login, no score or no list, and false when the player ends without a rank of at
// least 1.
bool CSNSManager::DoClassicRankChacheUpdateHandle(int level, bool estimate) {
    if (level < 1 || level > CUser::LEVEL_COUNT || !isLoggedInEitherWay()) return true;
    const size_t at = static_cast<size_t>(level - 1);
    CUser& me = *myself_;
    const int s = me.m_vScore[at];
    if (s <= 0) return true;
    const std::string key = std::to_string(level - 1);
    std::vector<int> list = rankCache_[key];
    if (list.empty()) return true;
    // Removes the player's old place first, so the score is not compared with itself and the uid
    // does not appear twice. This works on a copy; the cache is replaced near the end.
    list.erase(std::remove(list.begin(), list.end(), me.uid), list.end());

    const bool descending = m_bIsClassicDESC;
    size_t insertAt = 0;
    const bool placed = placeInList(
        list,
        [&](const CUser& entry) {
            return descending ? s >= entry.m_vScore[at] : s <= entry.m_vScore[at];
        },
        [&](CUser& user, int rank) { user.worldRank[at] = rank; }, insertAt);
    if (placed) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(insertAt), me.uid);
    } else {
        CUser& cache = *myselfCache_;
        const int c = cache.worldRank[at];
        const int u = cache.m_vScore[at];
        // An estimate needs a known server rank and a score better than the one that rank belongs
        // to. Otherwise a known rank is reused, and an unknown one leaves the player's rank as it
        // stands.
        if (c > 0 && isBetter(s, u, descending) && estimate) {
            CUser& last = *GetUserByUID(list.back());
            const int r = last.worldRank[at];
            const int t = last.m_vScore[at];
            // Equal values would mean dividing by zero in estimatedRank, so the known rank is
            // kept.
            if (t == u) {
                me.worldRank[at] = c;
            } else {
                me.worldRank[at] = estimatedRank(c, r, t, u, s, descending, 0.0);
                // The new rank and score become the base for the next estimate. Without this, the
                // points just counted would be counted again on the following call.
                cache.worldRank[at] = me.worldRank[at];
                cache.m_vScore[at] = s;
                OnSaveUserCacheData();
            }
        } else if (c > 0) {
            me.worldRank[at] = c;
        }
        // The player is appended even when the rank is far larger than the list, so the list ends
        // with the player's own row.
        list.push_back(me.uid);
    }
    const bool ranked = me.worldRank[at] >= 1;
    rankCache_[key] = list;
    CUser& listed = *GetUserByUID(me.uid);
    // Readers of the list look users up by uid, so a separate record for the player gets the
    // current values copied into it.
    if (&listed != &me) {
        listed.name = me.name;
        listed.spareText = me.spareText;
        listed.photoUrl = me.photoUrl;
        listed.m_vScore[at] = me.m_vScore[at];
        listed.worldRank[at] = me.worldRank[at];
    }
    return ranked;
}

// The arcade counterpart of DoClassicRankChacheUpdateHandle. Having reached a level, not having a
// score, is what qualifies the player here.
bool CSNSManager::DoArcadeRankChacheUpdateHandle(int modal, bool estimate) {
    CUser& me = *myself_;
    if (!isLoggedInEitherWay() || me.arcadeLevel <= 0) return true;
    const std::string key = "modal" + std::to_string(modal);
    std::vector<int> list = rankCache_[key];
    if (list.empty()) return true;
    list.erase(std::remove(list.begin(), list.end(), me.uid), list.end());

    const bool descending = m_bIsArcadeDESC;
    size_t insertAt = 0;
    const bool placed = placeInList(
        list,
        [&](const CUser& entry) {
            // Levels are compared first and scores decide between equal levels: level 12 with 300
            // points goes before level 11 with 900. Equal level and score put the player first.
            const bool scoreHolds = descending ? me.arcadeScore >= entry.arcadeScore
                                               : me.arcadeScore <= entry.arcadeScore;
            return entry.arcadeLevel < me.arcadeLevel ||
                   (entry.arcadeLevel == me.arcadeLevel && scoreHolds);
        },
        [](CUser& user, int rank) { user.arcadeRank = rank; }, insertAt);
    if (placed) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(insertAt), me.uid);
    } else {
        CUser& cache = *myselfCache_;
        const int c = cache.arcadeRank;
        const bool better = me.arcadeLevel > cache.arcadeLevel ||
                            (me.arcadeLevel == cache.arcadeLevel &&
                             isBetter(me.arcadeScore, cache.arcadeScore, descending));
        if (c > 0 && better && estimate) {
            CUser& last = *GetUserByUID(list.back());
            // The estimate runs on levels instead of scores, so a list that ends on the player's
            // last known level gives nothing to interpolate and the known rank stays.
            const int r = last.arcadeRank;
            const int t = last.arcadeLevel;
            const int u = cache.arcadeLevel;
            const int s = me.arcadeLevel;
            if (t == u) {
                me.arcadeRank = c;
            } else {
                // The 0.5 adds half a level to the gain. Example, descending: c 100, r 50, t 20, u
                // 10, s 12 give 5 ranks per level times 2.5, cut to 12, so rank 88. If the score
                // alone improved, the half level still yields 2 ranks.
                me.arcadeRank = estimatedRank(c, r, t, u, s, descending, 0.5);
                cache.arcadeRank = me.arcadeRank;
                cache.arcadeLevel = me.arcadeLevel;
                cache.arcadeScore = me.arcadeScore;
                OnSaveUserCacheData();
            }
        } else if (c > 0) {
            me.arcadeRank = c;
        }
        list.push_back(me.uid);
    }
    const bool ranked = me.arcadeRank != 0;
    rankCache_[key] = list;
    CUser& listed = *GetUserByUID(me.uid);
    if (&listed != &me) {
        listed.arcadeLevel = me.arcadeLevel;
        listed.arcadeScore = me.arcadeScore;
        listed.arcadeRank = me.arcadeRank;
    }
    return ranked;
}

// Takes an index from 0, not a level from 1. It sorts the friends by falling score and merges the
// player into the numbering without adding the player to friendIds_.
void CSNSManager::SortMyFriendRank(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= CUser::LEVEL_COUNT) return;
    const size_t at = static_cast<size_t>(levelIndex);
    // The stable sort keeps friends with equal scores in their previous order, so they do not swap
    // places between calls.
    std::stable_sort(friendIds_.begin(), friendIds_.end(), [this, at](int64_t a, int64_t b) {
        return GetPluginUserBy64ID(a)->m_vScore[at] > GetPluginUserBy64ID(b)->m_vScore[at];
    });
    CUser& me = *myself_;
    // Here 0 means not yet placed; a rank left from an earlier call would keep the loop from
    // placing the player.
    me.friendRank[at] = 0;
    int n = 1;
    for (const int64_t id : friendIds_) {
        CUser& friendUser = *GetPluginUserBy64ID(id);
        // A tie puts the player first. Friends at 900, 700, 500 and the player at 700 give ranks
        // 1, 3, 4 and 2 for the player.
        if (me.friendRank[at] == 0 && me.m_vScore[at] >= friendUser.m_vScore[at]) {
            me.friendRank[at] = n;
            ++n;
        }
        friendUser.friendRank[at] = n;
        ++n;
    }
    // Reached by a player below all friends, who gets the next number; with no friends that is 1.
    if (me.friendRank[at] == 0) me.friendRank[at] = n;
}
