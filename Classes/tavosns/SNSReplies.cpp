/*
 * Turns one finished server exchange into changes of the client's state. readAnswer first settles
 * an error code: a non-zero one goes through handleError, while zero picks a reader by action id,
 * and that reader writes the answer's "status" value into user records, caches or upload
 * bookkeeping. Observers are told after these writes, so they see the new state, though a few
 * branches return before that point. An answer can also start further requests: a chained next
 * action, a score the server lacks, or a failed upload that is tried again.
 */
#include "tavosns/SNSReplies.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "net/NetworkManager.h"
#include "tavosns/ConfigureReader.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSText.h"

#include <algorithm>
#include <cstdlib>

using jsonread::intOr;
using jsonread::isInt;
using jsonread::isString;
using jsonread::member;
using jsonread::stringOr;

namespace {

constexpr int kErrLoginExpired = 6;
// readAnswer also produces this value itself, for a proof upload refused with HTTP 413 and no
// errcode, so OnProofAnswered gets a code that differs from the general -1.
constexpr int kErrTooLarge = 7;
constexpr long kHttpTooLarge = 413;

void sendNextAction(const HttpState& state) {
    // A negative id means that no action was chained; ids from 0 up are sent.
    if (state.nextAction.id >= 0)
        CNetworkManager::getNewworkManager()->RequestAction(state.nextAction.id, state.nextAction.params);
}

// The error rules; false when no observer is to be told.
bool handleError(CSNSManager& client, const HttpState& state, int errCode) {
    // This case does not return: the switch below still runs, so an upload that failed because the
    // login expired is also kept for another try.
    if (errCode == kErrLoginExpired) {
        engine::log("用户登录已失效！！");
        // Only status 0 moves to 1, so any other status is left as it is. onLoginAnswer and
        // onRegisterAnswer set it back to 0.
        if (client.getLoginedStatus() == 0) client.setLoginedStatus(1);
    }
    switch (state.action.id) {
    case RA_UPLOAD_PHOTO:
        engine::log("头像上传失败>_<!!!");
        if (client.getIsTest()) snsClientHost().showToast("头像上传失败>_<!!!");
        // False makes readAnswer return at once. The success branch of this action returns early
        // too, so observers hear nothing of a head picture upload either way.
        return false;
    case RA_UPLOAD_SCORE:
    case RA_UPLOAD_ENDLESS:
        // Kept to be sent again (with a back-off), never dropped until the next start.
        client.OnUploadAnswered(state.action.id, state.slot, false);
        client.setUploadStatus(CSNSManager::UPLOAD_FAILED);
        client.setIsNewPoint(false);
        engine::log("积分上传失败>_<!!!");
        // Called after a failed upload as well as after a successful one, so the handling of
        // waiting actions does not depend on the outcome.
        client.OnWaitNetActionsHandle();
        return true;
    case RA_UPLOAD_PROOF:
        // Kept and sent again, or dropped, as the answer says.
        client.OnProofAnswered(state.slot, errCode);
        return true;
    case RA_FEEDBACK:
        engine::log("反馈失败");
        snsClientHost().onResultFeedback(false);
        return true;
    case RA_GET_SORT_BY_LEVEL:
    case RA_GET_SORT_BY_MODAL:
        // A failed rank query still sends the chained action, as onMyRankAnswer does on success,
        // so one failed link does not stop a chain of queries.
        sendNextAction(state);
        return true;
    default:
        return true;
    }
}

// "img": a number sets the head picture, anything else the picture address.
void readImage(CUser& user, const rapidjson::Value& status) {
    // Without a string "img" both the head number and the picture address keep their old values.
    if (!isString(status, "img")) return;
    const std::string image = stringOr(status, "img", "");
    // Only one of the two fields is written: "12" sets headId to 12 and leaves photoUrl alone, so
    // an address stored earlier survives.
    if (snstext::isNum(image)) {
        user.headId = std::atoi(image.c_str());
    } else {
        user.photoUrl = image;
    }
}

// Type, name, Facebook id and picture of a listed user.
void readListedUser(CUser& user, const rapidjson::Value& entry) {
    // The type has to be settled first, since it decides below whether the Facebook id is read. An
    // entry without "utype" keeps the type the record already has.
    user.m_iType = intOr(entry, "utype", user.m_iType);
    if (isString(entry, "username")) CSNSManager::convertUtf8(user.name, stringOr(entry, "username", ""));
    if (user.m_iType == CUser::EUSER_FACEBOOK) {
        if (isString(entry, "facebookID"))
            user.m_i64Id = jsonread::decimal64(stringOr(entry, "facebookID", ""));
        // Gives a nameless Facebook user something to show: uid 42 becomes "ID:42". It must follow
        // the username step, which may have filled the name.
        if (user.name.empty()) user.name = "ID:" + std::to_string(user.uid);
    }
    readImage(user, entry);
}

void onLoginAnswer(CSNSManager& client, const HttpState& state, const rapidjson::Value& status) {
    // Binding a Facebook account drops the cached rank lists; the guest and e-mail logins that
    // share this reader keep them.
    if (state.action.id == RA_LOGIN_BIND_FB) client.GetRanks().clearRankLists();
    client.setIsOffLogin(false);
    CUser& me = *client.GetMySelf();
    me.uid = intOr(status, "uuid", me.uid);
    // A missing "utype" makes the player a server user here, whereas onRegisterAnswer falls back
    // to the type already in the record.
    me.m_iType = intOr(status, "utype", CUser::EUSER_SERVER);
    if (isString(status, "username")) CSNSManager::convertUtf8(me.name, stringOr(status, "username", ""));
    if (me.m_iType == CUser::EUSER_SERVER) {
        if (isString(status, "email")) me.email = stringOr(status, "email", "");
    } else if (isString(status, "facebookID")) {
        me.m_i64Id = jsonread::decimal64(stringOr(status, "facebookID", ""));
        // The answer's username comes first, then the name from the Facebook profile; if both are
        // missing, the name already in the record stays.
        if (!isString(status, "username") && !client.GetMySelfFacebook()->name.empty())
            me.name = client.GetMySelfFacebook()->name;
    }
    readImage(me, status);
    // Must come after readImage, which may just have filled photoUrl. Only a Facebook user still
    // without a picture address gets the local picture uploaded: at once if the file exists,
    // otherwise once a download has brought it.
    if (me.m_iType == CUser::EUSER_FACEBOOK && me.photoUrl.empty()) {
        const std::string path = CSNSManager::GetPhotoPathById(std::to_string(me.uid));
        std::vector<int>& pending = client.GetPendingUploads();
        if (engine::FileUtils::getInstance().isFileExist(path)) {
            engine::log("执行上传图片");
            CNetworkManager::getNewworkManager()->RequestUploadHeadActoin(std::to_string(me.uid), path, "",
                                                                          RA_UPLOAD_PHOTO);
        } else if (std::find(pending.begin(), pending.end(), me.uid) == pending.end()) {
            engine::log("添加需要上传用户");
            // CSNSRequest::OnDownloadPhotoCallback looks for this uid when a picture arrives,
            // uploads it and erases one entry. The search above keeps the uid from being entered
            // twice, which would leave an entry behind and cause a second upload.
            pending.push_back(me.uid);
        }
    }
    engine::log("登录头像url=%s", me.photoUrl.c_str());
    client.setIsLogined(true);
    // Clears the expired-login mark that handleError sets.
    client.setLoginedStatus(0);
    client.OnSaveUserCacheData();
    client.ActionQueryMyAllScores();
}

void onRegisterAnswer(CSNSManager& client, const rapidjson::Value& status) {
    CUser& me = *client.GetMySelf();
    // The reset has to come before the fields are read, because the fallbacks below take whatever
    // initData left in the record.
    me.initData();
    me.m_iType = intOr(status, "utype", me.m_iType);
    if (isString(status, "email")) me.email = stringOr(status, "email", "");
    me.uid = intOr(status, "uuid", me.uid);
    if (isString(status, "username")) CSNSManager::convertUtf8(me.name, stringOr(status, "username", ""));
    readImage(me, status);
    client.setIsLogined(true);
    client.setLoginedStatus(0);
}

// Merges the server's level scores with the local ones. For each level the better score wins: a
// better local one is uploaded and kept, otherwise the server's replaces it.
void onLevelScoresAnswer(CSNSManager& client, const rapidjson::Value& status) {
    CUser& me = *client.GetMySelf();
    engine::log("GetMySelf()->m_vScore[0] = %d", me.m_vScore[0]);
    if (status.IsArray()) {
        // Extra scores are cut off so that m_vScore is not overrun; with a shorter array the
        // remaining levels keep their local scores. k counts from 0, while the client's calls take
        // levels from 1.
        const rapidjson::SizeType count = std::min<rapidjson::SizeType>(status.Size(), CUser::LEVEL_COUNT);
        for (rapidjson::SizeType k = 0; k < count; ++k) {
            const int server = jsonread::intOrCut(&status[k], 0);
            const int local = me.m_vScore[k];
            // The server holds this best already: its proof may follow.
            client.OnServerKeepsBest(static_cast<int>(k) + 1, server);
            // With higher scores better, server 500 against local 800 uploads 800. With lower ones
            // better, local 30 beats server 45, and a server value of 0 counts as no score yet, so
            // it does not win as the lowest.
            const bool localBetter = client.getIsClassicDESC() ? server < local : (local < server || server == 0);
            // The second test matters when lower is better: a local 0 would count as better than a
            // server 45, yet it means nothing was played, so the server's 45 is taken.
            if (localBetter && local > 0) {
                client.ActionUploadScore(static_cast<int>(k) + 1, local);
            } else {
                me.m_vScore[k] = server;
            }
            // Runs after the merge, so it passes on the winning score. Only k from 0 to 6, that is
            // levels 1 to 7, goes to ConfigureReader.
            if (k <= 6) ConfigureReader::getInstance()->setModeBestCoin(static_cast<int>(k) + 1, me.m_vScore[k]);
        }
    }
    engine::log("查询分数完成--自己的所有分数======================");
    ConfigureReader::pushHandle();
    client.OnSaveUserCacheData();
}

// The best score upload was answered: the best the server keeps (the answer's, else the score
// sent) lets that score's proof go.
void onBestScoreKept(CSNSManager& client, const HttpState& state, const rapidjson::Value& status) {
    const CSNSUploadRetry::Upload* sent = client.GetUploadRetry().find(RA_UPLOAD_SCORE, state.slot);
    // If the answer has no score and no sent upload is found for this slot, the score passed on is
    // 0.
    const int score = intOr(status, "score", sent != nullptr ? sent->score : 0);
    client.OnServerKeepsBest(state.slot, score);
}

// Compares the endless standings by level first and by score only within the same level. The
// further one counts, whatever the scores of a lower level.
void onEndlessScoreAnswer(CSNSManager& client, const rapidjson::Value& status) {
    const int level = intOr(status, "level", 0);
    const int score = intOr(status, "score", 0);
    const int modal = intOr(status, "modal", 1);
    CUser& me = *client.GetMySelf();
    // A higher server level replaces level and score together, so the pair stays from one run.
    // With local level 12 and server level 10 the branch below sends the local pair instead, even
    // if the server's score is higher.
    if (me.arcadeLevel < level) {
        me.arcadeLevel = level;
        me.arcadeScore = score;
    } else if (level < me.arcadeLevel || (level == me.arcadeLevel && score < me.arcadeScore)) {
        client.ActionArcadeUploadScore(modal, me.arcadeLevel, me.arcadeScore);
    }
    engine::log("查询无尽模式分数完成--自己的所有分数======================");
    client.OnSaveUserCacheData();
}

void onMyRankAnswer(CSNSManager& client, const HttpState& state, const rapidjson::Value& document,
                    const rapidjson::Value& status) {
    // Sent before the checks below, so an answer without a usable rank or for another user does
    // not break the chain.
    sendNextAction(state);
    if (status.IsNull() || !isInt(status, "uuid")) return;
    const int uid = status["uuid"].GetInt();
    const int level = intOr(status, "level", 0);
    const int sort = jsonread::intOrCut(member(status, "sort"), 0);
    const int score = intOr(status, "score", 0);
    // Only the player's own standing may enter the cache; an answer for another uid, for example
    // one asked for before the account changed, is dropped.
    if (uid != client.GetMySelf()->uid) return;
    CUser& cache = *client.GetMySelfCache();
    if (state.action.id == RA_GET_SORT_BY_LEVEL) {
        // Levels count from 1 and the arrays from 0, so level 1 lands at index 0. The range check
        // also catches the 0 that stands for a missing level.
        if (level >= 1 && level <= CUser::LEVEL_COUNT) {
            // The player's best waits for its check: score and rank are those of the checked
            // best. An answer without the mark (an older server) has nothing waiting.
            // The mark sits beside the rank it qualifies (a server may put it beside errcode).
            client.SetOwnScorePending(level, jsonread::boolOr(status, "pending", false) ||
                                                 jsonread::boolOr(document, "pending", false));
            // The answer is the server's newest word on the player's standing: it replaces
            // what was known, a better rank as well as a worse one (another player's upload
            // moves the player down, a removed one up).
            const size_t index = static_cast<size_t>(level - 1);
            cache.m_vScore[index] = score;
            cache.worldRank[index] = sort;
            // The own row shows the player's rank: when the server ranks the player's own best,
            // that rank is the one to show. A better local best the server has not ranked yet
            // keeps the client's re-ranking.
            CUser& me = *client.GetMySelf();
            if (score > 0 && score == me.m_vScore[index]) me.worldRank[index] = sort;
        }
    } else {
        const int known = cache.arcadeRank;
        if (known < 1 || sort >= known) {
            cache.arcadeRank = sort;
            cache.arcadeLevel = level;
            cache.arcadeScore = score;
        }
    }
    client.OnSaveUserCacheData();
}

void onChallengeAnswer(CSNSManager& client, const HttpState& state, const rapidjson::Value& status,
                       STNotifyState& outcome) {
    // A uid of 0 tells observers that the answer came without a user, as distinct from the -1 that
    // readAnswer sets beforehand. The outcome still counts as a success.
    if (!isInt(status, "uuid")) {
        outcome.uid = 0;
        return;
    }
    const int uuid = status["uuid"].GetInt();
    CUser& user = *client.GetUserByUID(uuid);
    // Fills type, name and picture before the scores, so observers told about this uid find a
    // complete record.
    readListedUser(user, status);
    const int level = intOr(status, "level", 0);
    const int score = intOr(status, "score", 0);
    if (state.action.id == RA_GET_ENDLESS_USER) {
        user.arcadeLevel = level;
        user.arcadeScore = score;
    } else if (level > 0 && level <= CUser::LEVEL_COUNT) {
        user.m_vScore[static_cast<size_t>(level - 1)] = score;
    }
    outcome.uid = uuid;
    // A negative slot means that the query belongs to no challenge slot, so the user is updated
    // but not remembered. Otherwise RA_PK_MATCH goes to the classic cache and RA_GET_ENDLESS_USER
    // to the arcade one.
    if (state.slot >= 0) {
        CSNSRankCache& ranks = client.GetRanks();
        CChallengeCache& found = state.action.id == RA_PK_MATCH ? ranks.classicChallenges() : ranks.arcadeChallenges();
        found.remember(state.slot, uuid);
    }
}

void onFriendScoresAnswer(CSNSManager& client, const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        // The Facebook id is the key by which the friend's record is found, so an entry without it
        // cannot be placed.
        if (!isString(entry, "facebookID")) continue;
        const std::string text = stringOr(entry, "facebookID", "");
        const int64_t id = jsonread::decimal64(text);
        CUser& user = *client.GetPluginUserBy64ID(id);
        user.uid = intOr(entry, "uuid", 0);
        engine::log("获取---分数，FBID=%lld,user.m_i64Id=%lld,strFBID=%s,UID=%d", static_cast<long long>(id),
                    static_cast<long long>(user.m_i64Id), text.c_str(), user.uid);
        const rapidjson::Value* scores = member(entry, "score");
        // A friend without a score list still gets the uid set above; only the scores stay as they
        // were.
        if (scores == nullptr || !scores->IsArray()) continue;
        const rapidjson::SizeType count = std::min<rapidjson::SizeType>(scores->Size(), CUser::LEVEL_COUNT);
        for (rapidjson::SizeType k = 0; k < count; ++k)
            user.m_vScore[k] = jsonread::intOrCut(&(*scores)[k], 0);
    }
}

void onServerFriendsAnswer(CSNSManager& client, const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        engine::RefPtr<CUser> user(CUser::create());
        user->uid = intOr(entry, "uuid", 0);
        const std::string facebookText = stringOr(entry, "facebookID", "");
        user->m_i64Id = jsonread::decimal64(facebookText);
        if (isString(entry, "username")) CSNSManager::convertUtf8(user->name, stringOr(entry, "username", ""));
        // Has to follow the setting of uid, which is the key. A friend listed again replaces the
        // earlier record instead of being merged with it.
        client.GetServerFriends()[user->uid] = user;
        const std::string path = CSNSManager::GetPhotoPathById(std::to_string(user->uid));
        // Only a missing picture is fetched, so a repeated friends answer does not load the same
        // files again. File and download go by uid, while the address is built from the Facebook
        // id.
        if (!engine::FileUtils::getInstance().isFileExist(path)) {
            CNetworkManager::getNewworkManager()->OnDownloadAction(
                user->uid, CUser::facebookPictureUrl(std::to_string(user->m_i64Id)));
        }
    }
}

void onLevelTopAnswer(CSNSManager& client, const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        if (!isInt(entry, "uuid")) continue;
        const int uid = entry["uuid"].GetInt();
        CUser& user = *client.GetUserByUID(uid);
        const rapidjson::Value* facebook = member(entry, "facebookID");
        // This list takes the type from the presence of a non-null "facebookID", not from "utype"
        // as readListedUser does.
        user.m_iType = facebook == nullptr || facebook->IsNull() ? CUser::EUSER_SERVER : CUser::EUSER_FACEBOOK;
        if (isString(entry, "username")) CSNSManager::convertUtf8(user.name, stringOr(entry, "username", ""));
        if (user.m_iType == CUser::EUSER_FACEBOOK) {
            if (isString(entry, "facebookID")) user.m_i64Id = jsonread::decimal64(stringOr(entry, "facebookID", ""));
            if (user.name.empty()) user.name = "ID:" + std::to_string(uid);
        }
        readImage(user, entry);
        // The answer counts levels from 1 and the cache from 0: the leader of level 5 is entered
        // under 4.
        client.GetLevelTopUIDCache()[intOr(entry, "level", 0) - 1] = uid;
    }
}

void onFriendLevelsAnswer(CSNSManager& client, const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        if (!isString(entry, "facebookID")) continue;
        const int64_t id = jsonread::decimal64(stringOr(entry, "facebookID", ""));
        // A missing level is stored as 0 and replaces the count known before.
        client.GetPluginUserBy64ID(id)->levelCount = intOr(entry, "level", 0);
    }
}

// A rank list (world lists of a level, by page or around a score, and endless lists): every
// listed user is entered, the player's own entry keeps the better of the two scores, and the
// list lands in the rank cache, re-ranking the player in a paged list.
void OnRankDataParse(CSNSManager& client, int action, const rapidjson::Value& document) {
    const bool endless = action == RA_GET_ENDLESS_SORT;
    int index = 0;
    std::string key;
    if (endless) {
        index = intOr(document, "modal", 0);
        key = CSNSRankCache::boardKey(true, index);
    } else {
        // Classic lists use an index from 0 but a board key from 1: level 3 gives index 2 and the
        // key for 3. An answer without a level gives index -1, which the range check below keeps
        // away from the score arrays.
        index = intOr(document, "level", 0) - 1;
        key = CSNSRankCache::boardKey(false, index + 1);
    }
    const bool levelInRange = index >= 0 && index < CUser::LEVEL_COUNT;
    int maxSort = 0;
    if (action == RA_GET_WORLD_SORT_BY_PAGE || endless) {
        // The size is accepted as a number or as text, so 1200 and "1200" both give 1200. Anything
        // else leaves it at 0.
        const rapidjson::Value* value = member(document, "maxsort");
        if (value != nullptr && value->IsInt()) {
            maxSort = value->GetInt();
        } else if (value != nullptr && value->IsString()) {
            maxSort = std::atoi(value->GetString());
        }
        engine::log("CSNSManager查询世界排行榜信息done iLevel=%d,maxRank=%d", index, maxSort);
    }
    std::vector<int> list;
    CUser& me = *client.GetMySelf();
    const rapidjson::Value* status = member(document, "status");
    if (status != nullptr && status->IsArray()) {
        for (const rapidjson::Value& entry : status->GetArray()) {
            const int uid = intOr(entry, "uuid", 0);
            CUser& user = *client.GetUserByUID(uid);
            readListedUser(user, entry);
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
            // The list keeps the order of the answer and holds only uids; the details stay in the
            // shared user records.
            list.push_back(uid);
            // If the lookup returned the player's own record, the writes above already went into
            // it and there are no two records to merge.
            const bool isMine = uid == me.uid && &user != &me;
            if (isMine && action != RA_GET_CLIENT_STEP_SORT) {
                if (endless) {
                    // With higher scores better, a listed 700 and an own 900 leave 900 in both
                    // records, so the list shows the player's newest best before the server has
                    // it.
                    const int best = CSNSRankCache::isBetter(user.arcadeScore, me.arcadeScore, client.getIsArcadeDESC())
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
                    const int best = CSNSRankCache::isBetter(user.m_vScore[at], me.m_vScore[at], client.getIsClassicDESC())
                                         ? user.m_vScore[at]
                                         : me.m_vScore[at];
                    // The server's listed standing of the player is its newest word: the
                    // re-ranking below starts from it, not from an own rank asked earlier.
                    CUser& cache = *client.GetMySelfCache();
                    // Must run before the merged best is written to the listed record below, or
                    // the cache would hold a local score as the server's.
                    cache.m_vScore[at] = user.m_vScore[at];
                    cache.worldRank[at] = user.worldRank[at];
                    me.m_vScore[at] = best;
                    user.m_vScore[at] = best;
                    me.worldRank[at] = user.worldRank[at];
                }
                client.OnSaveUserCacheData();
            }
        }
    }
    // Step lists get a key of their own, so they do not overwrite the normal list of the same
    // level.
    if (action == RA_GET_CLIENT_STEP_SORT) key += "step";
    // Replaces the stored list for this key, even with an empty one when the answer has no
    // "status" array.
    client.GetRankCache()[key] = list;
    engine::log("vRank = %d, %d,iMaxSort=%d", static_cast<int>(list.size()), index, maxSort);
    if (action == RA_GET_WORLD_SORT_BY_PAGE || endless) {
        client.GetRankSize()[key] = maxSort;
        engine::log("跟新数量，iMaxSort=%d", maxSort);
    }
    // Runs last because the re-ranking works on the list and size stored above. The index goes
    // back to a level counted from 1.
    if (action == RA_GET_WORLD_SORT_BY_PAGE) client.DoClassicRankChacheUpdateHandle(index + 1, false);
    if (endless) client.DoArcadeRankChacheUpdateHandle(index, false);
}

} // namespace

namespace snsreplies {

void readAnswer(CSNSManager& client, const HttpState& state) {
    engine::log("CSNSManager::OnNetworkCallbackDataParse()");
    if (client.getIsTest()) {
        const std::string shown = jsonread::redactedForLog(state.data);
        engine::log("data = %d,%s", state.action.id, shown.c_str());
    }
    // Stays -1 when valid JSON carries no integer "errcode" too, so such an answer is handled as a
    // failure.
    int errCode = -1;
    rapidjson::Document document;
    if (state.isJsonValid) {
        if (jsonread::parseOutsideJson(document, state.data) && isInt(document, "errcode"))
            errCode = document["errcode"].GetInt();
    }
    // The front refuses a body over its limit with status 413 before the action reads it: the
    // proof is too large for good, not worth sending again.
    if (errCode == -1 && state.action.id == RA_UPLOAD_PROOF && state.responseCode == kHttpTooLarge)
        errCode = kErrTooLarge;
    STNotifyState outcome;
    outcome.success = false;
    outcome.errCode = errCode;
    outcome.event = -1;
    outcome.uid = -1;
    const int action = state.action.id;
    // Cleared for failures and cancelled logins as well, so it has to come before the branches
    // that return early.
    if (action == RA_LOGIN_GUEST) client.setGuestLoginInFlight(false);

    if (errCode != 0) {
        if (!handleError(client, state, errCode)) return;
    } else {
        // A missing "status" becomes a JSON null, so the readers can take a reference and test its
        // type without a pointer check.
        static const rapidjson::Value kNull;
        const rapidjson::Value* found = member(document, "status");
        const rapidjson::Value& status = found != nullptr ? *found : kNull;
        switch (action) {
        case RA_LOGIN_GUEST:
        case RA_LOGIN_EMAIL:
        case RA_LOGIN_BIND_FB:
            // A login cancelled while its request was running is dropped whole: no user data is
            // changed and no observer is told.
            if (client.getIsOffLogin()) {
                engine::log("取消登陆回调");
                return;
            }
            onLoginAnswer(client, state, status);
            break;
        case RA_REGISTER:
            onRegisterAnswer(client, status);
            break;
        case RA_UPDATE_INFO:
            // The answer itself is not read: the cached name and head picture become the player's
            // own only now that the server has accepted the change.
            client.GetMySelf()->name = client.getCacheName();
            client.GetMySelf()->headId = client.getCacheHeadID();
            break;
        case RA_UPLOAD_SCORE:
        case RA_UPLOAD_ENDLESS:
            engine::log("积分上传成功");
            // Comes before OnUploadAnswered because it looks up the sent score, and the entry need
            // not be there once the upload counts as answered.
            if (action == RA_UPLOAD_SCORE) onBestScoreKept(client, state, status);
            client.OnUploadAnswered(action, state.slot, true);
            client.setIsNewPoint(true);
            client.OnWaitNetActionsHandle();
            break;
        case RA_GET_SCORE_27:
            onLevelScoresAnswer(client, status);
            break;
        case RA_GET_ENDLESS_SCORE:
            onEndlessScoreAnswer(client, status);
            break;
        case RA_GET_WORLD_SORT:
        case RA_GET_MY_WORLD_SORT:
        case RA_GET_CLIENT_STEP_SORT:
        case RA_GET_WORLD_SORT_BY_PAGE:
        case RA_GET_ENDLESS_SORT:
            // Gets the whole document, since level, modal and maxsort sit beside "status" and not
            // inside it.
            OnRankDataParse(client, action, document);
            break;
        case RA_GET_SORT_BY_LEVEL:
        case RA_GET_SORT_BY_MODAL:
            onMyRankAnswer(client, state, document, status);
            break;
        case RA_PK_MATCH:
        case RA_GET_ENDLESS_USER:
            onChallengeAnswer(client, state, status, outcome);
            break;
        case RA_GET_ALL_SCORE:
            onFriendScoresAnswer(client, status);
            break;
        // Whatever the name suggests, this action's answer is read as a list of server friends.
        case RA_UPLOAD_PHOTO_OLD:
            onServerFriendsAnswer(client, status);
            break;
        case RA_GET_LEVEL_MAX_SCORE:
            onLevelTopAnswer(client, status);
            break;
        case RA_GET_MAX_LEVEL:
            onFriendLevelsAnswer(client, status);
            break;
        case RA_PUBLIC_KEY:
            // A missing key part keeps the old value. Both parts are stored before the chained
            // action goes out, so that action can already use them.
            client.setPublicEKey(stringOr(status, "e", client.getPublicEKey()));
            client.setPublicNKey(stringOr(status, "n", client.getPublicNKey()));
            sendNextAction(state);
            break;
        case RA_UPLOAD_PHOTO:
            engine::log("头像上传成功=。=!!!");
            if (client.getIsTest()) snsClientHost().showToast("头像上传成功!");
            return;
        case RA_UPLOAD_PROOF:
            engine::log("Proof of level %d taken: %s", state.slot,
                        stringOr(status, "state", "").c_str());
            // Code 0 reports success through the same call that handleError uses for failures.
            client.OnProofAnswered(state.slot, 0);
            break;
        case RA_FEEDBACK:
            engine::log("反馈成功！！！");
            snsClientHost().onResultFeedback(true);
            break;
        default:
            break;
        }
        // Reached by unknown actions too, so an answer with errcode 0 is reported as a success
        // even if nothing was read from it.
        outcome.success = true;
    }
    engine::log("CSNSManager通知网络回调 NotifyNetworkObserver _RequestAction=%d", action);
    client.NotifyNetworkObserver(action, outcome);
    // An answer means the network is back: a failed upload whose wait is over goes again.
    if (errCode == 0 && action != RA_UPLOAD_SCORE && action != RA_UPLOAD_ENDLESS) client.RetryFailedUploads(false);
}

} // namespace snsreplies
