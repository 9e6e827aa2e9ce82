#pragma once
// The game-server client. Sending side (SNSManagerActions.cpp): start-up (InitSNS), the
// settings every action sends, the action operations that compose each action's request, the
// short-cuts that answer rank queries from the local rank cache, and the queue of rank queries
// held back while a score upload is in flight. Receiving side: the reader of every answer
// (SNSReplies), the user records with their scrambled cache file "sns_user_db" (SNSUsers), the
// rank cache (SNSRankCache), and the Facebook events turned into logins.
//
// It is a network subject (its observers hear of every answered action) and an observer of
// the Facebook manager's events. Constructing it loads the user cache; it installs itself as
// the player data's best-score server. Main thread only.

#include "engine/base/RefPtr.h"
#include "net/NetTypes.h"
#include "net/NetworkObserver.h"
#include "net/Subject.h"
#include "tavosns/SNSProofUploads.h"
#include "tavosns/SNSRankCache.h"
#include "tavosns/SNSUploadRetry.h"
#include "tavosns/SNSUsers.h"
#include "tavosns/User.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class SNSBestScoreLink;

// A setting with its virtual get/set pair.
#define SNS_SETTING(Type, member, Name)  \
protected:                               \
    Type member;                         \
                                         \
public:                                  \
    virtual Type get##Name() const {     \
        return member;                   \
    }                                    \
    virtual void set##Name(Type value) { \
        member = value;                  \
    }

class CSNSManager : public CNetworkSubject, public Observer {
public:
    enum ENMPhoneType { ENM_PHONE_ANDROID = 2,
                        ENM_PHONE_OTHER = 3 };
    enum ENMAPPChannelID { ENM_APP_CHANNEL_GOOGLE = 1000,
                           ENM_APP_CHANNEL_OTHER = 1003 };
    enum ENMLoginType { ENM_LOGIN_NONE = 0,
                        ENM_LOGIN_EMAIL = 1,
                        ENM_LOGIN_FACEBOOK = 2 };
    enum EUploadStatus { UPLOAD_IDLE = 0,
                         UPLOAD_IN_FLIGHT = 1,
                         UPLOAD_FAILED = 2 };
    // The server's refusals the screens tell apart: the account is bound to another phone (a
    // restored backup, a new phone); the login could not be stored, or the server is busy
    // (both mean: try again later).
    enum EServerError { ERR_ANOTHER_DEVICE = 3,
                        ERR_STORE_FAILED = 8,
                        ERR_TRY_LATER = 9 };
    // The cache file in the writable directory.
    static constexpr const char* USER_CACHE_FILE = CSNSUsers::USER_CACHE_FILE;

    static CSNSManager* GetInstance();
    // Frees the client (tests; the game keeps it for the whole run).
    static void destroyInstance();
    ~CSNSManager() override;
    CSNSManager(const CSNSManager&) = delete;
    CSNSManager& operator=(const CSNSManager&) = delete;

    // The Facebook manager's events.
    void OnNotify(int event, int param) override;
    // The subject observed is going away (the Facebook manager is deleted before this client
    // at the end of the process): it is not told again, not even by this client's destructor.
    void ForgetSubject(const CSubject* subject);

    SNS_SETTING(std::string, m_sPTCODE, PTCODE)
    SNS_SETTING(int, m_iPhoneType, PhoneType)
    SNS_SETTING(int, m_iAPPChannelType, APPChannelType)
    SNS_SETTING(std::string, m_sPublicNKey, PublicNKey)
    SNS_SETTING(std::string, m_sPublicEKey, PublicEKey)
    SNS_SETTING(std::string, m_sMd5Key, Md5Key)
    SNS_SETTING(bool, m_bIsLogined, IsLogined)
    SNS_SETTING(int, m_iLoginedStatus, LoginedStatus)
    SNS_SETTING(std::string, m_sCacheEmail, CacheEmail)
    SNS_SETTING(std::string, m_sCachePassword, CachePassword)
    SNS_SETTING(std::string, m_sCacheName, CacheName)
    SNS_SETTING(int, m_iCacheHeadID, CacheHeadID)
    SNS_SETTING(int, m_iCacheLoginType, CacheLoginType)
    SNS_SETTING(bool, m_bIsAutoLogin, IsAutoLogin)
    SNS_SETTING(bool, m_bIsActionAutoLogin, IsActionAutoLogin)
    SNS_SETTING(bool, m_bIsFBLogined, IsFBLogined)
    SNS_SETTING(bool, m_bIsOffLogin, IsOffLogin)
    SNS_SETTING(bool, m_bIsNewPoint, IsNewPoint)
    SNS_SETTING(bool, m_bIsTest, IsTest)
    SNS_SETTING(bool, m_bIsArcadeDESC, IsArcadeDESC)
    SNS_SETTING(bool, m_bIsClassicDESC, IsClassicDESC)

public:
    // --- Start-up ---------------------------------------------------------------------------
    // Stores the product code, chooses channel 1 (alternative) or 0, sets the phone and
    // channel types, observes the Facebook manager and runs the automatic Facebook login.
    void InitSNS(const std::string& productCode, bool useAlternative);

    // "false" when the matching DESC flag is set, else "true".
    std::string GetClassicSortStr() const { return m_bIsClassicDESC ? "false" : "true"; }
    std::string GetArcadeSortStr() const { return m_bIsArcadeDESC ? "false" : "true"; }

    // --- Actions (each sends nothing without its precondition) --------------------------------
    void ActionLogin29(const std::string& name, int uid);
    void ActionLoginPlugin(int plugin);
    void ActionLogin(const std::string& email, const std::string& password);
    bool ActionAutoLogin();
    void ActionRegister(const std::string& email, const std::string& password, int img);
    void ActionLogout();
    void ActionDeleteUser(int uuid, const std::string& security);
    void ActionUpdateUserInfo(int uuid, const std::string& name, int img);
    void ActionUploadScore(int level, int score);
    void ActionArcadeUploadScore(int modal, int level, int score);
    void ActionUploadModal(int modal);
    void ActionQueryMyAllScores();
    void ActionQueryWorldRankTop(int level, int max);
    void ActionQueryWorldRankByPage(int level, int p, int max, int uuid);
    void ActionQueryMyRank(int level, int nextId, const std::string& nextText, int max);
    void ActionArcadeQueryWorldRankTop(int modal, int max);
    void ActionArcadeQueryWorldRankByPage(int modal, int p, int num, int uuid);
    void ActionArcadeQueryMyRank(int modal, int nextId, const std::string& nextText, int num);
    void ActionQueryWorldRank(int level, bool mine, int num);
    void ActionQueryWorldRankByStep(int level, int score, int step, int num);
    void ActionQueryChallengeUser(int level, int score);
    void ActionArcadeQueryChallengeUser(int modal, int level, int score);
    void ActionQueryScoresByUsers(const std::vector<int>& uids);
    void ActionQueryScoresByPluginUsers(const std::vector<int64_t>& facebookIds);
    void ActionQueryTopUserByLevels(const std::vector<int>& levels);
    void ActionQueryLevelsByPluginUsers(const std::vector<int64_t>& facebookIds);
    void ActionFeedback(const std::string& text, const std::string& secondText, int ignored = 0);

    // A user of the cached rank list of the level with a better score, or the player, or
    // null (no network).
    CUser* GetChallengeUser(int level, int score, bool random) {
        return ranks_.GetChallengeUser(level, score, random);
    }

    // A guest login was sent and not answered yet: the player counts as logged in only once the
    // server has accepted the login, and a second login is not sent meanwhile.
    bool isGuestLoginInFlight() const { return guestLoginInFlight_; }
    void setGuestLoginInFlight(bool inFlight) { guestLoginInFlight_ = inFlight; }

    // --- Failed score uploads -----------------------------------------------------------------
    // Sends again the score uploads that failed: those whose back-off wait is over (called
    // whenever an answer shows the network works), or all of them (`ignoreWait`, when the rank
    // board opens). Nothing without a login or a network.
    void RetryFailedUploads(bool ignoreWait);
    void OnUploadAnswered(int action, int slot, bool succeeded);
    const CSNSUploadRetry& GetUploadRetry() const { return uploadRetry_; }

    // --- Proofs of the best scores (SNSProofUploads.h) ---------------------------------------
    // A finished game of the level (its replay's text and score): kept as the proof of the
    // level's best when it made the player's best, and sent after its score upload is answered.
    void KeepScoreProof(int level, int score, const std::string& replayText);
    // The server keeps this best of the player's on the level (an answer said so).
    void OnServerKeepsBest(int level, int score);
    // The answer of a proof upload (errCode -1 when none could be read).
    void OnProofAnswered(int level, int errCode);
    const CSNSProofUploads& GetProofUploads() const { return *proofs_; }
    // The folder of the proofs in the writable directory.
    static constexpr const char* SCORE_PROOF_FOLDER = "score_proofs/";

    // --- Scores still being checked ----------------------------------------------------------
    // The server ranks only checked scores: the player's own best on the level is above the
    // checked one and waits for its check (the answer of the own rank said so).
    bool IsOwnScorePending(int level) const { return pendingLevels_.count(level) != 0; }
    void SetOwnScorePending(int level, bool pending);
    // Asks the server for the player's own rank on the level, so that the board learns
    // whether the player's score is still being checked. False (nothing sent) unless logged in
    // with a uid.
    bool ActionQueryOwnRank(int level);

    // --- Waiting queue -----------------------------------------------------------------------
    int getUploadStatus() const { return uploadStatus_; }
    // 0 also empties the waiting queue.
    void setUploadStatus(int status);
    // Sends every held-back action in order, then the status becomes 0.
    void OnWaitNetActionsHandle();
    const std::vector<STNetAction>& GetWaitActions() const { return waitActions_; }

    // --- Answers -----------------------------------------------------------------------------
    void OnNetworkCallbackDataParse(HttpState state);
    // Facebook logged the player in by itself (the host's export); only logs.
    // Spelled as the game requires.
    void OnAutoPluginLoagined();
    // The automatic Facebook login at start: the first run arms it, the next one logs in.
    // Spelled as the game requires.
    void OnAutoPluginLoaginedAction();

    // --- User records (SNSUsers.h says what each is) ------------------------------------------
    CSNSUsers& GetUsers() { return users_; }
    CUser* GetMySelf() const { return users_.GetMySelf(); }
    CUser* GetMySelfCache() const { return users_.GetMySelfCache(); }
    CUser* GetMySelfFacebook() const { return users_.GetMySelfFacebook(); }
    void SetMySelf(CUser* user) { users_.SetMySelf(user); }
    CUser* GetUserByUID(int uid) { return users_.GetUserByUID(uid); }
    CUser* GetPluginUserBy64ID(int64_t id) { return users_.GetPluginUserBy64ID(id); }
    void AddUser(CUser* user) { users_.AddUser(user); }
    void AddPluginUser(CUser* user) { users_.AddPluginUser(user); }
    void RemoveUser(int uid) { users_.RemoveUser(uid); }
    // Ignores null.
    void RemoveUser(CUser* user);
    void RemovePluginUser(int64_t id) { users_.RemovePluginUser(id); }
    // Ignores null.
    void RemovePluginUser(CUser* user);
    void RemoveUsers() { users_.RemoveUsers(); }
    void RemovePluginUsers() { users_.RemovePluginUsers(); }
    std::vector<CUser*> GetPluginUsers() const { return users_.GetPluginUsers(); }
    std::vector<int64_t> GetPluginUser64IDs() const { return users_.GetPluginUser64IDs(); }
    void UpdateTestUserInfoBy64ID(int64_t id, const std::string& name) {
        users_.UpdateTestUserInfoBy64ID(id, name);
    }
    std::vector<int64_t>& GetFriendIds() { return users_.GetFriendIds(); }
    std::vector<engine::RefPtr<CUser>>& GetAllFriends() { return users_.GetAllFriends(); }
    std::map<int, engine::RefPtr<CUser>>& GetServerFriends() { return users_.GetServerFriends(); }
    std::vector<int>& GetPendingUploads() { return users_.GetPendingUploads(); }
    int GetGuestUid() const { return users_.GetGuestUid(); }
    void SetGuestUid(int uid) { users_.SetGuestUid(uid); }

    // --- Rank cache (SNSRankCache.h) -----------------------------------------------------------
    CSNSRankCache& GetRanks() { return ranks_; }
    std::vector<int> GetVECUIDByKey(const std::string& key) { return ranks_.GetVECUIDByKey(key); }
    std::map<std::string, std::vector<int>>& GetRankCache() { return ranks_.GetRankCache(); }
    std::map<std::string, int>& GetRankSize() { return ranks_.GetRankSize(); }
    std::map<int, int>& GetLevelTopUIDCache() { return ranks_.GetLevelTopUIDCache(); }
    // Re-rank the player in the cached level / endless list; with estimate, a rank below the
    // listed users is interpolated. False when the player ends up without a rank; true when
    // logged out or there is nothing to re-rank.
    // Spelled as the game requires.
    bool DoClassicRankChacheUpdateHandle(int level, bool estimate);
    // Spelled as the game requires.
    bool DoArcadeRankChacheUpdateHandle(int modal, bool estimate);
    void SortMyFriendRank(int levelIndex) { ranks_.SortMyFriendRank(levelIndex); }

    // --- Cache file and text helpers ---------------------------------------------------------
    void OnSaveUserCacheData();
    // Reads the cache file. A damaged one is kept aside (engine/base/DamagedCopy.h), what of it
    // still reads (the player's record, the values last known, the guest uid: each whole or
    // not at all) is taken, and the damage is noted for the player; false when nothing was read.
    bool OnLoadUserCacheData();
    // Where the damaged cache file found at start was kept, handed out once (the welcome
    // screen tells the player); none when the file was whole or absent.
    std::optional<std::string> TakeUserCacheDamage();
    // The writable directory + "tavo_sns_<id>.jpg".
    static std::string GetPhotoPathById(const std::string& idText);
    static bool CheckStringFormat(const std::string& text, int format);
    static bool CheckEmailString(const std::string& text);
    static void convertUtf8(std::string& target, const std::string& text);

    // The two world rank boards (levels and endless modes), told apart only by this.
    struct RankBoard;

private:
    CSNSManager();
    // Sends through the network manager.
    void send(int id, const std::string& params, int nextId = -1,
              const std::string& nextParams = "", int slot = -1);
    // The parameters of a rank page ("level" or "modal" board, "max" or "num" rows).
    std::string rankPageParams(const char* board, int boardNumber, int page, const char* rows,
                               int rowCount, int uuid, const std::string& order) const;
    // The three rank queries of a board, numbered number (a level or a mode): its top page
    // (answered from the rank cache when the board is cached), a page after the player's own
    // rank, and the player's own rank followed by nextId.
    void queryRankTop(const RankBoard& board, int number, int rows);
    void queryRankPage(const RankBoard& board, int number, int page, int rows, int uuid);
    void queryMyRank(const RankBoard& board, int number, int nextId, const std::string& nextText, int rows);
    // Tells the observers the action failed for want of network (errCode 100).
    void notifyNoNetwork(int action);
    // The player's own rank before a rank page: logged out, the top page at once; a known
    // rank is told as answered, then the top page; otherwise the server is asked (the page
    // follows as nextId), or, without a uid, the page is asked for directly.
    void queryOwnRankThen(int knownRank, int ownRankAction, const std::string& ownRankParams,
                          int nextId, const std::string& nextText,
                          const std::function<void()>& queryTop);
    // Tells the observers an outcome with success and errCode 0.
    void notifySuccess(int action, int uid = -1);
    bool isLoggedInEitherWay() const { return m_bIsLogined || m_bIsFBLogined; }
    // The proof upload: the compressed replay with the player's ids; false when logged out.
    bool sendProof(const CScoreProofs::Proof& proof);
    // The parameters of action 29 for the level.
    std::string ownRankParams(int level) const;

    CSNSUsers users_;
    CSNSRankCache ranks_{users_};
    int uploadStatus_ = UPLOAD_IDLE;
    bool guestLoginInFlight_ = false;
    CSNSUploadRetry uploadRetry_;
    std::vector<STNetAction> waitActions_;
    std::unique_ptr<SNSBestScoreLink> bestScoreLink_;
    std::unique_ptr<CSNSProofUploads> proofs_;
    std::set<int> pendingLevels_;
    CSubject* observedSubject_ = nullptr;
};

#undef SNS_SETTING
