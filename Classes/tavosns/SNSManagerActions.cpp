// The game-server client's actions: each composes its parameters (every value
// percent-encoded) and sends them, or answers from a local cache.
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "net/NetworkManager.h"
#include "tavosns/FormParams.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSManager.h"

#include "engine/base/Clock.h"
#include "tavosns/SNSText.h"

namespace {

// Levels count from 1, the rank arrays from 0: level 1 is index 0. Level 0 would wrap to the
// largest size_t, so callers check isLevelInRange first.
size_t levelIndex(int level) {
    return static_cast<size_t>(level - 1);
}
bool isLevelInRange(int level) {
    return level >= 1 && level <= CUser::LEVEL_COUNT;
}

} // namespace

// Sends the guest login. A uid below 1 stands for a new guest, whose own record is first set up
// with the name; a known uid keeps the record as it is.
void CSNSManager::ActionLogin29(const std::string& name, int uid) {
    if (m_bIsLogined || m_bIsFBLogined || guestLoginInFlight_) return;
    // Must come before the parameters are composed, because img is read from the same record.
    if (uid < 1) GetMySelf()->initTAVOData(name);
    const std::string params = FormParams()
                                   .add("ptcode", m_sPTCODE)
                                   .add("imei", snsClientHost().getImei())
                                   .add("phoneType", m_iPhoneType)
                                   .add("lcode", m_iAPPChannelType)
                                   .add("username", name)
                                   .add("uuid", uid)
                                   .add("img", GetMySelf()->headId)
                                   .text();
    send(RA_LOGIN_GUEST, params);
    // Logged in only when the server answers (a refused or lost login must leave the player
    // free to log in again, or to start a new guest account).
    guestLoginInFlight_ = true;
    // Written without waiting for the answer, so the cache file already holds the record that was
    // sent.
    OnSaveUserCacheData();
}

// Only plugin 1 logs in. Any other value just clears the mark that the player logged out on
// purpose.
void CSNSManager::ActionLoginPlugin(int plugin) {
    m_bIsOffLogin = false;
    if (plugin != 1) return;
    CUser* facebook = GetMySelfFacebook();
    // A Facebook record without a type is replaced by the player's own record, which then supplies
    // the id, name and email and is itself marked as Facebook.
    if (facebook->m_iType == CUser::EUSER_NONE) facebook = GetMySelf();
    facebook->m_iType = CUser::EUSER_FACEBOOK;
    m_iCacheLoginType = ENM_LOGIN_FACEBOOK;
    FormParams params;
    params.add("ptcode", m_sPTCODE)
        .add("facebookID", facebook->m_i64Id)
        .add("username", facebook->name)
        .add("email", facebook->email)
        .add("imei", snsClientHost().getImei())
        .add("phoneType", m_iPhoneType)
        .add("lcode", m_iAPPChannelType);
    // A server account with a uid is bound to the Facebook id; otherwise this is a login under the
    // email action, with facebookID in place of passwd. When the own record stood in above, its
    // type has just become EUSER_FACEBOOK, so this test fails and no uuid is sent.
    if (GetMySelf()->m_iType == CUser::EUSER_SERVER && GetMySelf()->uid != 0) {
        params.add("uuid", GetMySelf()->uid);
        send(RA_LOGIN_BIND_FB, params.text());
    } else {
        send(RA_LOGIN_EMAIL, params.text());
    }
}

void CSNSManager::ActionLogin(const std::string& email, const std::string& password) {
    m_bIsOffLogin = false;
    // Copied before the members are assigned, since ActionAutoLogin passes those very members in
    // by reference.
    std::string trimmedEmail = email;
    std::string trimmedPassword = password;
    snstext::Trim(trimmedEmail);
    snstext::Trim(trimmedPassword);
    // Remembered in trimmed form so that ActionAutoLogin can repeat this login later.
    m_sCacheEmail = trimmedEmail;
    m_sCachePassword = trimmedPassword;
    m_iCacheLoginType = ENM_LOGIN_EMAIL;
    send(RA_LOGIN_EMAIL, FormParams()
                             .add("ptcode", m_sPTCODE)
                             .add("email", trimmedEmail)
                             .add("passwd", trimmedPassword)
                             .add("imei", snsClientHost().getImei())
                             .add("phoneType", m_iPhoneType)
                             .add("lcode", m_iAPPChannelType)
                             .text());
}

// True means that a login type is remembered, not that a request went out: for Facebook this only
// sets the flag, and the email login is the one sent from here.
bool CSNSManager::ActionAutoLogin() {
    m_bIsOffLogin = false;
    if (m_iCacheLoginType == ENM_LOGIN_NONE) return false;
    if (m_iCacheLoginType == ENM_LOGIN_EMAIL) ActionLogin(m_sCacheEmail, m_sCachePassword);
    m_bIsAutoLogin = true;
    return true;
}

// Remembers the new account just as ActionLogin does, so a later ActionAutoLogin uses it, even
// though the server has not answered yet.
void CSNSManager::ActionRegister(const std::string& email, const std::string& password, int img) {
    std::string trimmedEmail = email;
    std::string trimmedPassword = password;
    snstext::Trim(trimmedEmail);
    snstext::Trim(trimmedPassword);
    m_sCacheEmail = trimmedEmail;
    m_sCachePassword = trimmedPassword;
    m_iCacheLoginType = ENM_LOGIN_EMAIL;
    m_bIsOffLogin = false;
    send(RA_REGISTER, FormParams()
                          .add("ptcode", m_sPTCODE)
                          .add("email", trimmedEmail)
                          .add("passwd", trimmedPassword)
                          .add("img", img)
                          .text());
}

void CSNSManager::ActionLogout() {
    // With no remembered type, ActionAutoLogin returns false until the player logs in again.
    m_iCacheLoginType = ENM_LOGIN_NONE;
    m_bIsOffLogin = true;
    if (isLoggedInEitherWay()) {
        // Cleared before the observers are told, so one that reads getIsLogined during the call
        // already gets false.
        m_bIsLogined = false;
        // The logout counts at once; the server is told afterwards and its answer is not waited
        // for.
        notifySuccess(RA_LOGOUT);
        send(RA_LOGOUT, FormParams().add("ptcode", m_sPTCODE).text());
    }
    m_bIsFBLogined = false;
    m_bIsLogined = false;
    // Reset before saving, so that the cache file does not bring the old player back at the next
    // start.
    GetMySelf()->initData();
    OnSaveUserCacheData();
}

void CSNSManager::ActionDeleteUser(int uuid, const std::string& security) {
    send(RA_DELETE_USER, FormParams().add("security", security).add("uuid", uuid).text());
    // The cached lists may still name the deleted user. Emptying them makes the next top query ask
    // the server.
    ranks_.clearRankLists();
}

void CSNSManager::ActionUpdateUserInfo(int uuid, const std::string& name, int img) {
    std::string trimmed = name;
    snstext::Trim(trimmed);
    // Both the uid and a name that is not blank are required; a refusal is only logged, and the
    // observers hear nothing.
    if (uuid <= 0 || trimmed.empty()) {
        engine::log("CSNSManager::ActionUpdateUserInfo error!!");
        return;
    }
    // The own record is left alone here; the new head and name are held in the cached values while
    // the request is under way.
    m_iCacheHeadID = img;
    m_sCacheName = trimmed;
    send(RA_UPDATE_INFO, FormParams()
                             .add("ptcode", m_sPTCODE)
                             .add("uuid", uuid)
                             .add("username", trimmed)
                             .add("img", img)
                             .text());
}

void CSNSManager::ActionUploadScore(int level, int score) {
    if (!isLoggedInEitherWay()) {
        engine::log("CSNSManager::ActionUploadScore 用户未登录，不上传");
        return;
    }
    // There is no upper limit: a level above LEVEL_COUNT is still uploaded, and only the rank
    // reset below is skipped for it.
    if (level < 1) return;
    if (GetMySelf()->m_iType == CUser::EUSER_FACEBOOK && isLevelInRange(level)) {
        // Zero means unknown to queryMyRank, so the next rank query asks the server instead of
        // reporting a rank from before this score.
        GetMySelf()->worldRank[levelIndex(level)] = 0;
        GetMySelfCache()->worldRank[levelIndex(level)] = 0;
    }
    send(RA_UPLOAD_SCORE,
         FormParams()
             .add("score", score)
             .add("level", level)
             .add("ptcode", m_sPTCODE)
             .add("uuid", GetMySelf()->uid)
             .text(),
         -1, "", level);
    // From here until the status is idle again, ActionQueryWorldRank queues its queries instead of
    // sending them.
    uploadStatus_ = UPLOAD_IN_FLIGHT;
    // Booked so that a failure can be sent again. Slot and level are the same here: level 12 with
    // 3400 points is kept as {RA_UPLOAD_SCORE, 12, 12, 3400}.
    uploadRetry_.sent({RA_UPLOAD_SCORE, level, level, score});
}

void CSNSManager::ActionArcadeUploadScore(int modal, int level, int score) {
    if (!isLoggedInEitherWay()) {
        engine::log("CSNSManager::ActionUploadScore 用户未登录，不上传");
        return;
    }
    if (modal < 1) return;
    // One rank serves all endless modes, and unlike the level ranks it is reset whatever the
    // account type.
    GetMySelf()->arcadeRank = 0;
    GetMySelfCache()->arcadeRank = 0;
    send(RA_UPLOAD_ENDLESS,
         FormParams()
             .add("score", score)
             .add("modal", modal)
             .add("level", level)
             .add("ptcode", m_sPTCODE)
             .add("uuid", GetMySelf()->uid)
             .text(),
         -1, "", modal);
    uploadStatus_ = UPLOAD_IN_FLIGHT;
    // The slot is the mode, and the level is kept beside it because a resend needs both:
    // {RA_UPLOAD_ENDLESS, 2, 5, 900} comes back as ActionArcadeUploadScore(2, 5, 900).
    uploadRetry_.sent({RA_UPLOAD_ENDLESS, modal, level, score});
}

// Action and slot together name the upload, matching what was booked with sent. A failure also
// passes the present time, from which the back-off wait is counted.
void CSNSManager::OnUploadAnswered(int action, int slot, bool succeeded) {
    if (succeeded) uploadRetry_.succeeded(action, slot);
    else uploadRetry_.failed(action, slot, engine::clock().nowSeconds());
}

void CSNSManager::RetryFailedUploads(bool ignoreWait) {
    // Checked before the host is asked about the network, so the frequent call after an answer
    // costs little when nothing waits.
    if (!isLoggedInEitherWay() || (!uploadRetry_.hasWaiting() && !proofs_->retries().hasWaiting())) return;
    if (!snsClientHost().checkNet()) return;
    const double now = engine::clock().nowSeconds();
    proofs_->retryDue(now, ignoreWait);
    // Each upload taken goes through its normal action again, which books it anew, resets the rank
    // where that applies and puts the status back in flight.
    for (const CSNSUploadRetry::Upload& upload : uploadRetry_.takeDue(now, ignoreWait)) {
        engine::log("CSNSManager: sending the failed score upload again (action %d, slot %d)", upload.action,
                    upload.slot);
        if (upload.action == RA_UPLOAD_ENDLESS) ActionArcadeUploadScore(upload.slot, upload.level, upload.score);
        else ActionUploadScore(upload.slot, upload.score);
    }
}

void CSNSManager::ActionUploadModal(int modal) {
    // Sent for logged-out players too, with uuid 0.
    const int uuid = isLoggedInEitherWay() ? GetMySelf()->uid : 0;
    send(RA_UPLOAD_MODAL,
         FormParams().add("modal", modal).add("ptcode", m_sPTCODE).add("uuid", uuid).text());
}

void CSNSManager::ActionQueryMyAllScores() {
    send(RA_GET_ENDLESS_SCORE, FormParams().add("ptcode", m_sPTCODE).add("modal", 1).text());
    send(RA_GET_SCORE_27, FormParams().add("ptcode", m_sPTCODE).text());
}

// The board and row names are parameters because the two boards spell them differently: page 2 of
// level 7 with 20 rows sends level=7, p=2, max=20, while an endless mode sends modal and num.
std::string CSNSManager::rankPageParams(const char* board, int boardNumber, int page,
                                        const char* rows, int rowCount, int uuid,
                                        const std::string& order) const {
    return FormParams()
        .add("ptcode", m_sPTCODE)
        .add(board, boardNumber)
        .add("p", page)
        .add(rows, rowCount)
        .add("uuid", uuid)
        .add("scoreOrder", order)
        .text();
}

void CSNSManager::notifyNoNetwork(int action) {
    STNotifyState outcome;
    outcome.success = false;
    outcome.errCode = 100;
    NotifyNetworkObserver(action, outcome);
}

// The first two branches ignore nextId and nextText: queryTop builds its own request for page 1,
// or answers from the cache. Only the last two branches use the page the caller composed.
void CSNSManager::queryOwnRankThen(int knownRank, int ownRankAction,
                                   const std::string& ownRankParams, int nextId,
                                   const std::string& nextText,
                                   const std::function<void()>& queryTop) {
    if (!isLoggedInEitherWay()) {
        queryTop();
        return;
    }
    if (knownRank > 0) {
        notifySuccess(ownRankAction);
        queryTop();
        return;
    }
    if (GetMySelf()->uid > 0) {
        send(ownRankAction, ownRankParams, nextId, nextText);
        return;
    }
    send(nextId, nextText);
}

// What differs between the two world rank boards: the levels of the classic game and the
// endless modes of the arcade game. Everything else about querying them is the same.
struct CSNSManager::RankBoard {
    // Selects the cache key, the sort flag, the re-rank and the place where the player's known
    // rank is read.
    bool arcade;
    const char* boardName;    // the parameter that names the level or the mode
    const char* pageRowsName; // the parameter that asks for the rows of a page
    int pageAction;           // a page of the board
    int ownRankAction;        // the player's own rank on the board
};

namespace {

// The values follow the field order of RankBoard. Both boards are constants, so the references
// passed through the query methods stay valid.
const CSNSManager::RankBoard kClassicBoard{false, "level", "max", RA_GET_WORLD_SORT_BY_PAGE, RA_GET_SORT_BY_LEVEL};
const CSNSManager::RankBoard kArcadeBoard{true, "modal", "num", RA_GET_ENDLESS_SORT, RA_GET_SORT_BY_MODAL};

} // namespace

void CSNSManager::queryRankTop(const RankBoard& board, int number, int rows) {
    const std::string key = CSNSRankCache::boardKey(board.arcade, number);
    // A board not seen before gets an empty list from operator[], which counts as not cached.
    if (ranks_.GetRankCache()[key].empty()) {
        const std::string order = board.arcade ? GetArcadeSortStr() : GetClassicSortStr();
        // Page 1 with uuid 0, so the top is asked for in no particular player's name.
        send(board.pageAction, rankPageParams(board.boardName, number, 1, "max", rows, 0, order));
        return;
    }
    engine::log("CSNSManager: the rank board %s is cached", key.c_str());
    // The player's place is refreshed before the observers are told, so they read the updated
    // list. The cached list is used whatever its length; rows matters only to a request.
    if (board.arcade) {
        DoArcadeRankChacheUpdateHandle(number, true);
    } else {
        DoClassicRankChacheUpdateHandle(number, true);
    }
    notifySuccess(board.pageAction);
}

void CSNSManager::queryRankPage(const RankBoard& board, int number, int page, int rows, int uuid) {
    if (number < 1) return;
    // Without a network the observers get the failure at once, even if the top page is cached.
    if (!snsClientHost().checkNet()) {
        notifyNoNetwork(board.pageAction);
        return;
    }
    const std::string order = board.arcade ? GetArcadeSortStr() : GetClassicSortStr();
    // The page request is composed now but travels as the follow-up to the own-rank query;
    // queryMyRank decides whether it is needed.
    queryMyRank(board, number, board.pageAction,
                rankPageParams(board.boardName, number, page, board.pageRowsName, rows, uuid, order), rows);
}

void CSNSManager::queryMyRank(const RankBoard& board, int number, int nextId, const std::string& nextText,
                              int rows) {
    // Repeated from queryRankPage because ActionQueryMyRank and its arcade twin come here
    // directly.
    if (number < 1) return;
    CUser& me = *GetMySelf();
    int knownRank = 0;
    std::string ownRank;
    if (board.arcade) {
        knownRank = me.arcadeRank;
        ownRank = FormParams().add("ptcode", m_sPTCODE).add("modal", number).add("uuid", me.uid).text();
    } else {
        // A level outside the array has no stored rank and is treated as unknown, so the array is
        // not read past its end.
        knownRank = isLevelInRange(number) ? me.worldRank[levelIndex(number)] : 0;
        ownRank = ownRankParams(number);
    }
    // The lambda may hold board by reference because queryOwnRankThen runs it, if at all, before
    // returning.
    queryOwnRankThen(knownRank, board.ownRankAction, ownRank, nextId, nextText,
                     [this, &board, number, rows] { queryRankTop(board, number, rows); });
}

void CSNSManager::ActionQueryWorldRankTop(int level, int max) {
    queryRankTop(kClassicBoard, level, max);
}

void CSNSManager::ActionQueryWorldRankByPage(int level, int p, int max, int uuid) {
    queryRankPage(kClassicBoard, level, p, max, uuid);
}

void CSNSManager::ActionQueryMyRank(int level, int nextId, const std::string& nextText, int max) {
    queryMyRank(kClassicBoard, level, nextId, nextText, max);
}

void CSNSManager::ActionArcadeQueryWorldRankTop(int modal, int max) {
    queryRankTop(kArcadeBoard, modal, max);
}

void CSNSManager::ActionArcadeQueryWorldRankByPage(int modal, int p, int num, int uuid) {
    queryRankPage(kArcadeBoard, modal, p, num, uuid);
}

void CSNSManager::ActionArcadeQueryMyRank(int modal, int nextId, const std::string& nextText, int num) {
    queryMyRank(kArcadeBoard, modal, nextId, nextText, num);
}

void CSNSManager::ActionQueryWorldRank(int level, bool mine, int num) {
    if (level < 1) return;
    const int id = mine ? RA_GET_MY_WORLD_SORT : RA_GET_WORLD_SORT;
    const std::string params =
        FormParams().add("ptcode", m_sPTCODE).add("level", level).add("num", num).text();
    // Any status but idle holds the query back, a failed upload included, since a rank asked for
    // now could miss the score. The queue keeps the id and the finished parameters.
    if (uploadStatus_ != UPLOAD_IDLE) {
        waitActions_.push_back(STNetAction{id, params});
        return;
    }
    send(id, params);
}

// Unlike ActionQueryWorldRank, this goes out even while an upload is in flight.
void CSNSManager::ActionQueryWorldRankByStep(int level, int score, int step, int num) {
    engine::log("CSNSManager::ActionQueryWorldRankByStep ID=%d", RA_GET_CLIENT_STEP_SORT);
    if (level < 1) return;
    send(RA_GET_CLIENT_STEP_SORT, FormParams()
                                      .add("ptcode", m_sPTCODE)
                                      .add("level", level)
                                      .add("score", score)
                                      .add("step", step)
                                      .add("num", num)
                                      .text());
}

void CSNSManager::ActionQueryChallengeUser(int level, int score) {
    int uid = 0;
    // An opponent found earlier is reported through the outcome's uid, and no request is sent.
    if (ranks_.classicChallenges().find(level, score, uid)) {
        engine::log("CSNSManager::ActionQueryChallengeUser : is exist! iUID=%d", uid);
        notifySuccess(RA_PK_MATCH, uid);
        return;
    }
    // The slot carries the second half of the lookup key, the score here and the level in the
    // arcade query.
    send(RA_PK_MATCH,
         FormParams().add("ptcode", m_sPTCODE).add("level", level).add("score", score).text(), -1,
         "", score);
}

void CSNSManager::ActionArcadeQueryChallengeUser(int modal, int level, int score) {
    int uid = 0;
    // The key is mode and level without the score, so an opponent held for mode 2, level 5 answers
    // for any score there.
    if (ranks_.arcadeChallenges().find(modal, level, uid)) {
        engine::log("CSNSManager::ActionArcadeQueryChallengeUser : is exist! iUID=%d", uid);
        notifySuccess(RA_GET_ENDLESS_USER, uid);
        return;
    }
    send(RA_GET_ENDLESS_USER,
         FormParams()
             .add("ptcode", m_sPTCODE)
             .add("modal", modal)
             .add("level", level)
             .add("score", score)
             .text(),
         -1, "", level);
}

// Each uid must belong to a stored user, because the Facebook id is read from that user's record.
void CSNSManager::ActionQueryScoresByUsers(const std::vector<int>& uids) {
    FormParams params;
    for (const int uid : uids)
        params.append("facebookID", GetUserByUID(uid)->m_i64Id);
    send(RA_GET_ALL_SCORE, params.text());
}

void CSNSManager::ActionQueryScoresByPluginUsers(const std::vector<int64_t>& facebookIds) {
    // While an upload is unsettled nothing is sent. A state with just the action id set goes
    // through the answer reader instead, within this call, so the query still takes the path of an
    // answer.
    if (uploadStatus_ != UPLOAD_IDLE) {
        HttpState state;
        state.action.id = RA_GET_ALL_SCORE;
        OnNetworkCallbackDataParse(state);
        return;
    }
    FormParams params;
    for (const int64_t id : facebookIds)
        params.append("facebookID", id);
    send(RA_GET_ALL_SCORE, params.text());
}

void CSNSManager::ActionQueryTopUserByLevels(const std::vector<int>& levels) {
    // One cached entry is enough to answer, whichever levels are asked for; the server is asked
    // only while the cache is empty.
    if (!ranks_.GetLevelTopUIDCache().empty()) {
        engine::log("CSNSManager::ActionQueryTopUserByLevels : is exist! m_vLevelTopUIDCache");
        notifySuccess(RA_GET_LEVEL_MAX_SCORE);
        return;
    }
    FormParams params;
    params.add("ptcode", m_sPTCODE);
    for (const int level : levels)
        params.append("level", static_cast<int64_t>(level));
    send(RA_GET_LEVEL_MAX_SCORE, params.text());
}

void CSNSManager::ActionQueryLevelsByPluginUsers(const std::vector<int64_t>& facebookIds) {
    // Without friends there is nothing to ask. The observers are not told, so a caller must not
    // wait for an outcome.
    if (facebookIds.empty()) {
        engine::log("CSNSManager ActionQueryLevelsByPluginUsers 没有好友");
        return;
    }
    FormParams params;
    for (const int64_t id : facebookIds)
        params.append("facebookID", id);
    send(RA_GET_MAX_LEVEL, params.text());
}

// Works before InitSNS: the constructor has set the product code, and the phone type sent is the
// constant 2 rather than m_iPhoneType, which is still 3 then.
void CSNSManager::ActionFeedback(const std::string& text, const std::string& secondText,
                                 int ignored) {
    (void)secondText;
    (void)ignored;
    send(RA_FEEDBACK, FormParams()
                          .add("feedback.ptcode", m_sPTCODE)
                          .add("feedback.fkcontent", text)
                          .add("feedback.imei", snsClientHost().getImei())
                          .add("feedback.phonetype", ENM_PHONE_ANDROID)
                          .text());
}
