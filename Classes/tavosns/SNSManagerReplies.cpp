// The game-server client's reader of answers: every answer updates the user records and the
// caches, and every answered action is told to the network observers.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "net/NetworkManager.h"
#include "tavosns/ConfigureReader.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSHost.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSText.h"

#include <algorithm>

using jsonread::intOr;
using jsonread::isInt;
using jsonread::isString;
using jsonread::member;
using jsonread::stringOr;

namespace {

constexpr int kErrLoginExpired = 6;

} // namespace

// Reads errcode first: 0 sends the "status" member to the action's handler, any other value goes
// to handleError. The observers are told last, after records and caches have changed, so they can
// read the new values from them. They are not told about a login answer that arrives while
// m_bIsOffLogin is set, nor about RA_UPLOAD_PHOTO, whether it succeeded or failed.
void CSNSManager::OnNetworkCallbackDataParse(HttpState state) {
    engine::log("CSNSManager::OnNetworkCallbackDataParse()");
    if (m_bIsTest) {
        const std::string shown = jsonread::redactedForLog(state.data);
        engine::log("data = %d,%s", state.action.id, shown.c_str());
    }
    // Starts as a failure, so a request that never got through, a body that is not JSON and an
    // answer without an integer errcode all take the error path with -1.
    int errCode = -1;
    rapidjson::Document document;
    if (state.isJsonValid) {
        if (jsonread::parseOutsideJson(document, state.data) && isInt(document, "errcode"))
            errCode = document["errcode"].GetInt();
    }
    STNotifyState outcome;
    outcome.success = false;
    outcome.errCode = errCode;
    outcome.event = -1;
    outcome.uid = -1;
    const int action = state.action.id;

    if (errCode != 0) {
        if (!handleError(state, errCode)) return;
    } else {
        // A default rapidjson Value is null, so an answer without "status" still gives the
        // handlers a valid reference; those that expect a list test IsArray() and find nothing to
        // read.
        static const rapidjson::Value kNull;
        const rapidjson::Value* found = member(document, "status");
        const rapidjson::Value& status = found != nullptr ? *found : kNull;
        switch (action) {
        case RA_LOGIN_GUEST:
        case RA_LOGIN_EMAIL:
        case RA_LOGIN_BIND_FB:
            if (m_bIsOffLogin) {
                engine::log("取消登陆回调");
                return;
            }
            onLoginAnswer(state, status);
            break;
        case RA_REGISTER:
            onRegisterAnswer(status);
            break;
        case RA_UPDATE_INFO:
            // The name and head number waiting in the cache members are copied only once the
            // server has accepted them, so a failed update leaves the record as it was.
            myself_->name = m_sCacheName;
            myself_->headId = m_iCacheHeadID;
            break;
        case RA_UPLOAD_SCORE:
        case RA_UPLOAD_ENDLESS:
            engine::log("积分上传成功");
            m_bIsNewPoint = true;
            OnWaitNetActionsHandle();
            break;
        case RA_GET_SCORE_27:
            onLevelScoresAnswer(status);
            break;
        case RA_GET_ENDLESS_SCORE:
            onEndlessScoreAnswer(status);
            break;
        case RA_GET_WORLD_SORT:
        case RA_GET_MY_WORLD_SORT:
        case RA_GET_CLIENT_STEP_SORT:
        case RA_GET_WORLD_SORT_BY_PAGE:
        case RA_GET_ENDLESS_SORT:
            OnRankDataParse(action, document);
            break;
        case RA_GET_SORT_BY_LEVEL:
        case RA_GET_SORT_BY_MODAL:
            onMyRankAnswer(state, status);
            break;
        case RA_PK_MATCH:
        case RA_GET_ENDLESS_USER:
            onChallengeAnswer(state, status, outcome);
            break;
        case RA_GET_ALL_SCORE:
            onFriendScoresAnswer(status);
            break;
        case RA_UPLOAD_PHOTO_OLD:
            // Despite the action's name, its answer is read as the list of friends known to the
            // server.
            onServerFriendsAnswer(status);
            break;
        case RA_GET_LEVEL_MAX_SCORE:
            onLevelTopAnswer(status);
            break;
        case RA_GET_MAX_LEVEL:
            onFriendLevelsAnswer(status);
            break;
        case RA_PUBLIC_KEY:
            // A key part missing from the answer keeps its present value. Both are stored before
            // the chained action goes out, and after a failed key request that action is not sent,
            // since handleError has no case for it.
            m_sPublicEKey = stringOr(status, "e", m_sPublicEKey);
            m_sPublicNKey = stringOr(status, "n", m_sPublicNKey);
            sendNextAction(state);
            break;
        case RA_UPLOAD_PHOTO:
            engine::log("头像上传成功=。=!!!");
            if (m_bIsTest) snsHost().showToast("头像上传成功!");
            return;
        case RA_FEEDBACK:
            engine::log("反馈成功！！！");
            snsHost().onResultFeedback(true);
            break;
        default:
            break;
        }
        outcome.success = true;
    }
    engine::log("CSNSManager通知网络回调 NotifyNetworkObserver _RequestAction=%d", action);
    NotifyNetworkObserver(action, outcome);
}

// The error rules; false when no observer is to be told.
bool CSNSManager::handleError(const HttpState& state, int errCode) {
    // A status other than 0 is left alone, so a repeated expiry changes nothing. The switch below
    // still runs, so the failed action gets its own handling as well.
    if (errCode == kErrLoginExpired) {
        engine::log("用户登录已失效！！");
        if (m_iLoginedStatus == 0) m_iLoginedStatus = 1;
    }
    switch (state.action.id) {
    case RA_UPLOAD_PHOTO:
        engine::log("头像上传失败>_<!!!");
        if (m_bIsTest) snsHost().showToast("头像上传失败>_<!!!");
        return false;
    case RA_UPLOAD_SCORE:
    case RA_UPLOAD_ENDLESS:
        uploadStatus_ = UPLOAD_FAILED;
        m_bIsNewPoint = false;
        engine::log("积分上传失败>_<!!!");
        OnWaitNetActionsHandle();
        return true;
    case RA_FEEDBACK:
        engine::log("反馈失败");
        snsHost().onResultFeedback(false);
        return true;
    case RA_GET_SORT_BY_LEVEL:
    case RA_GET_SORT_BY_MODAL:
        // The chain goes on after a failed rank query, just as onMyRankAnswer continues it after a
        // good one.
        sendNextAction(state);
        return true;
    default:
        return true;
    }
}

void CSNSManager::sendNextAction(const HttpState& state) {
    // A negative id means that no action is chained to this one.
    if (state.nextAction.id >= 0) send(state.nextAction.id, state.nextAction.params);
}

// Both kinds of picture arrive in "img": a numeric text such as "12" becomes headId 12, other text
// becomes photoUrl. The member not concerned keeps its value, and both do when "img" is missing or
// not a string.
void CSNSManager::readImage(CUser& user, const rapidjson::Value& status) {
    if (!isString(status, "img")) return;
    const std::string image = stringOr(status, "img", "");
    if (snstext::isNum(image)) {
        user.headId = std::atoi(image.c_str());
    } else {
        user.photoUrl = image;
    }
}

// Copies the answer into the user record, settles the picture, then marks the login valid, saves
// the cache and asks for the scores. A missing uuid or email leaves the old value, while a missing
// utype makes the player a server user.
void CSNSManager::onLoginAnswer(const HttpState& state, const rapidjson::Value& status) {
    if (state.action.id == RA_LOGIN_BIND_FB) {
        rankCache_.clear();
        rankSize_.clear();
    }
    m_bIsOffLogin = false;
    CUser& me = *myself_;
    me.uid = intOr(status, "uuid", me.uid);
    me.m_iType = intOr(status, "utype", CUser::EUSER_SERVER);
    if (isString(status, "username")) convertUtf8(me.name, stringOr(status, "username", ""));
    if (me.m_iType == CUser::EUSER_SERVER) {
        if (isString(status, "email")) me.email = stringOr(status, "email", "");
    } else if (isString(status, "facebookID")) {
        me.m_i64Id = jsonread::decimal64(stringOr(status, "facebookID", ""));
        if (!isString(status, "username") && !myselfFacebook_->name.empty())
            me.name = myselfFacebook_->name;
    }
    readImage(me, status);
    // Has to follow readImage, which may have just set photoUrl. A Facebook player without a
    // picture address gets the local picture file uploaded; if there is no file yet, the uid waits
    // in pendingUploads_ and CSNSRequest::OnDownloadPhotoCallback uploads the picture once it has
    // been saved.
    if (me.m_iType == CUser::EUSER_FACEBOOK && me.photoUrl.empty()) {
        const std::string path = GetPhotoPathById(std::to_string(me.uid));
        if (engine::FileUtils::getInstance().isFileExist(path)) {
            engine::log("执行上传图片");
            CNetworkManager::getNewworkManager()->RequestUploadHeadActoin(
                std::to_string(me.uid), path, "", RA_UPLOAD_PHOTO);
        } else if (std::find(pendingUploads_.begin(), pendingUploads_.end(), me.uid) ==
                   pendingUploads_.end()) {
            engine::log("添加需要上传用户");
            // Kept free of duplicates because the download callback erases a single match; a
            // second copy would upload the same picture again after a later download.
            pendingUploads_.push_back(me.uid);
        }
    }
    engine::log("登录头像url=%s", me.photoUrl.c_str());
    m_bIsLogined = true;
    m_iLoginedStatus = 0;
    OnSaveUserCacheData();
    ActionQueryMyAllScores();
}

void CSNSManager::onRegisterAnswer(const rapidjson::Value& status) {
    CUser& me = *myself_;
    // The reset comes first; done later it could undo the values read from the answer.
    me.initData();
    me.m_iType = intOr(status, "utype", me.m_iType);
    if (isString(status, "email")) me.email = stringOr(status, "email", "");
    me.uid = intOr(status, "uuid", me.uid);
    if (isString(status, "username")) convertUtf8(me.name, stringOr(status, "username", ""));
    readImage(me, status);
    m_bIsLogined = true;
    m_iLoginedStatus = 0;
}

// Merges the server's scores with the local ones level by level: a better local score is uploaded
// and kept, otherwise the server's is stored. Array index 0 is level 1, and entries beyond
// LEVEL_COUNT are ignored.
void CSNSManager::onLevelScoresAnswer(const rapidjson::Value& status) {
    engine::log("GetMySelf()->m_vScore[0] = %d", myself_->m_vScore[0]);
    if (status.IsArray()) {
        const rapidjson::SizeType count =
            std::min<rapidjson::SizeType>(status.Size(), CUser::LEVEL_COUNT);
        for (rapidjson::SizeType k = 0; k < count; ++k) {
            const int server = jsonread::intOrCut(&status[k], 0);
            const int local = myself_->m_vScore[k];
            // With m_bIsClassicDESC higher is better: local 50 against server 40 is uploaded.
            // Without it lower is better and a server value of 0 means no score: local 12 against
            // server 0 or 15 is uploaded, while server 9 replaces it.
            const bool localBetter =
                m_bIsClassicDESC ? server < local : (local < server || server == 0);
            // A local 0 is no score. Without this test, when lower is better, 0 against server 15
            // would be uploaded instead of taking the 15.
            if (localBetter && local > 0) {
                ActionUploadScore(static_cast<int>(k) + 1, local);
            } else {
                myself_->m_vScore[k] = server;
            }
            if (k <= 6)
                ConfigureReader::getInstance()->setModeBestCoin(static_cast<int>(k) + 1,
                                                                myself_->m_vScore[k]);
        }
    }
    engine::log("查询分数完成--自己的所有分数======================");
    ConfigureReader::pushHandle();
    OnSaveUserCacheData();
}

void CSNSManager::onEndlessScoreAnswer(const rapidjson::Value& status) {
    const int level = intOr(status, "level", 0);
    const int score = intOr(status, "score", 0);
    const int modal = intOr(status, "modal", 1);
    CUser& me = *myself_;
    // Level counts before score. Against local level 5 with 300, a server answer of level 6 with
    // 10 replaces both values, while level 4 with 900 makes the client upload its 5 and 300. An
    // answer without a level reads as 0, so local progress is uploaded then too.
    if (me.arcadeLevel < level) {
        me.arcadeLevel = level;
        me.arcadeScore = score;
    } else if (level < me.arcadeLevel || (level == me.arcadeLevel && score < me.arcadeScore)) {
        ActionArcadeUploadScore(modal, me.arcadeLevel, me.arcadeScore);
    }
    engine::log("查询无尽模式分数完成--自己的所有分数======================");
    OnSaveUserCacheData();
}

void CSNSManager::onMyRankAnswer(const HttpState& state, const rapidjson::Value& status) {
    // Sent before any check, so that an answer without a usable uuid or for another player cannot
    // stop the chain.
    sendNextAction(state);
    if (status.IsNull() || !isInt(status, "uuid")) return;
    const int uid = status["uuid"].GetInt();
    const int level = intOr(status, "level", 0);
    const int sort = jsonread::intOrCut(member(status, "sort"), 0);
    const int score = intOr(status, "score", 0);
    if (uid != myself_->uid) return;
    CUser& cache = *myselfCache_;
    if (state.action.id == RA_GET_SORT_BY_LEVEL) {
        if (level >= 1 && level <= CUser::LEVEL_COUNT) {
            const size_t index = static_cast<size_t>(level - 1);
            const int known = cache.worldRank[index];
            // A stored rank below 1 means none is known yet, so the first answer is taken whatever
            // its rank. Score and rank are replaced together so that they describe the same
            // answer.
            if (known < 1 || sort >= known) {
                cache.m_vScore[index] = score;
                cache.worldRank[index] = sort;
            }
        }
    } else {
        const int known = cache.arcadeRank;
        if (known < 1 || sort >= known) {
            cache.arcadeRank = sort;
            cache.arcadeLevel = level;
            cache.arcadeScore = score;
        }
    }
    OnSaveUserCacheData();
}

// Updates a record with what one entry holds and keeps the rest. A Facebook user still without a
// name is shown by number, such as "ID:42" for uid 42, so the record needs its uid before this
// call.
void CSNSManager::readListedUser(CUser& user, const rapidjson::Value& entry) {
    user.m_iType = intOr(entry, "utype", user.m_iType);
    if (isString(entry, "username")) convertUtf8(user.name, stringOr(entry, "username", ""));
    if (user.m_iType == CUser::EUSER_FACEBOOK) {
        if (isString(entry, "facebookID"))
            user.m_i64Id = jsonread::decimal64(stringOr(entry, "facebookID", ""));
        if (user.name.empty()) user.name = "ID:" + std::to_string(user.uid);
    }
    readImage(user, entry);
}

void CSNSManager::onChallengeAnswer(const HttpState& state, const rapidjson::Value& status,
                                    STNotifyState& outcome) {
    if (!isInt(status, "uuid")) {
        // 0 tells the observers that the answer named no user; success is still reported as true.
        outcome.uid = 0;
        return;
    }
    const int uuid = status["uuid"].GetInt();
    CUser& user = *GetUserByUID(uuid);
    readListedUser(user, status);
    const int level = intOr(status, "level", 0);
    const int score = intOr(status, "score", 0);
    if (state.action.id == RA_GET_ENDLESS_USER) {
        user.arcadeLevel = level;
        user.arcadeScore = score;
    } else if (level > 0 && level <= CUser::LEVEL_COUNT) {
        // Levels count from 1, so level 1 goes to index 0. A level out of range drops the score,
        // but the user is still reported and cached.
        user.m_vScore[static_cast<size_t>(level - 1)] = score;
    }
    outcome.uid = uuid;
    if (state.slot >= 0) {
        if (state.action.id == RA_PK_MATCH) {
            challengeCache_[state.slot] = uuid;
        } else {
            arcadeChallengeCache_[state.slot] = uuid;
        }
    }
}

void CSNSManager::onFriendScoresAnswer(const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        if (!isString(entry, "facebookID")) continue;
        const std::string text = stringOr(entry, "facebookID", "");
        const int64_t id = jsonread::decimal64(text);
        CUser& user = *GetPluginUserBy64ID(id);
        user.uid = intOr(entry, "uuid", 0);
        engine::log("获取---分数，FBID=%lld,user.m_i64Id=%lld,strFBID=%s,UID=%d",
                    static_cast<long long>(id), static_cast<long long>(user.m_i64Id), text.c_str(),
                    user.uid);
        const rapidjson::Value* scores = member(entry, "score");
        if (scores == nullptr || !scores->IsArray()) continue;
        // A shorter array leaves the scores of the remaining levels untouched; a longer one is cut
        // at LEVEL_COUNT.
        const rapidjson::SizeType count =
            std::min<rapidjson::SizeType>(scores->Size(), CUser::LEVEL_COUNT);
        for (rapidjson::SizeType k = 0; k < count; ++k)
            user.m_vScore[k] = jsonread::intOrCut(&(*scores)[k], 0);
    }
}

void CSNSManager::onServerFriendsAnswer(const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        engine::RefPtr<CUser> user(CUser::create());
        user->uid = intOr(entry, "uuid", 0);
        const std::string facebookText = stringOr(entry, "facebookID", "");
        user->m_i64Id = jsonread::decimal64(facebookText);
        if (isString(entry, "username")) convertUtf8(user->name, stringOr(entry, "username", ""));
        serverFriends_[user->uid] = user;
        const std::string path = GetPhotoPathById(std::to_string(user->uid));
        // Pictures already on disk are not fetched again. The file path comes from the uid, while
        // the picture address is built from the Facebook id.
        if (!engine::FileUtils::getInstance().isFileExist(path)) {
            CNetworkManager::getNewworkManager()->OnDownloadAction(
                user->uid, CUser::facebookPictureUrl(std::to_string(user->m_i64Id)));
        }
    }
}

void CSNSManager::onLevelTopAnswer(const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        if (!isInt(entry, "uuid")) continue;
        const int uid = entry["uuid"].GetInt();
        CUser& user = *GetUserByUID(uid);
        const rapidjson::Value* facebook = member(entry, "facebookID");
        // The type is judged by facebookID alone, not by utype: a value that is not null makes a
        // Facebook user, though only a string is read as the id.
        user.m_iType =
            facebook == nullptr || facebook->IsNull() ? CUser::EUSER_SERVER : CUser::EUSER_FACEBOOK;
        if (isString(entry, "username")) convertUtf8(user.name, stringOr(entry, "username", ""));
        if (user.m_iType == CUser::EUSER_FACEBOOK) {
            if (isString(entry, "facebookID"))
                user.m_i64Id = jsonread::decimal64(stringOr(entry, "facebookID", ""));
            if (user.name.empty()) user.name = "ID:" + std::to_string(uid);
        }
        readImage(user, entry);
        m_vLevelTopUIDCache[intOr(entry, "level", 0) - 1] = uid;
    }
}

void CSNSManager::onFriendLevelsAnswer(const rapidjson::Value& status) {
    if (!status.IsArray()) return;
    for (const rapidjson::Value& entry : status.GetArray()) {
        if (!isString(entry, "facebookID")) continue;
        const int64_t id = jsonread::decimal64(stringOr(entry, "facebookID", ""));
        // Friends are found by Facebook id here, not by uid; an entry without a level sets the
        // count to 0.
        GetPluginUserBy64ID(id)->levelCount = intOr(entry, "level", 0);
    }
}
