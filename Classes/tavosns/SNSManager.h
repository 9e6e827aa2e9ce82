#pragma once
// The game-server client. Sending side: start-up (InitSNS), the settings every action sends,
// the action operations that compose each action's parameters, the short-cuts that answer
// rank queries from the local rank cache, and the queue of rank queries held back while a
// score upload is in flight. Receiving side: the reader of every answer, the user records of
// the player and of the users seen in rank and friend lists, the rank caches, the Facebook
// events turned into logins, and the scrambled user cache file "sns_user_db".
//
// It is a network subject (its observers hear of every answered action) and an observer of
// the Facebook manager's events. Constructing it loads the user cache; it installs itself as
// the player data's best-score server. Main thread only.

#include "engine/base/RefPtr.h"
#include "net/NetTypes.h"
#include "net/NetworkObserver.h"
#include "net/Subject.h"
#include "tavosns/User.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <rapidjson/document.h>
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
    // The cache file in the writable directory.
    static constexpr const char* USER_CACHE_FILE = "sns_user_db";

    static CSNSManager* GetInstance();
    // Frees the client (tests; the game keeps it for the whole run).
    static void destroyInstance();
    ~CSNSManager() override;
    CSNSManager(const CSNSManager&) = delete;
    CSNSManager& operator=(const CSNSManager&) = delete;

    // The Facebook manager's events.
    void OnNotify(int event, int param) override;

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
    CUser* GetChallengeUser(int level, int score, bool random);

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

    // --- User records ------------------------------------------------------------------------
    CUser* GetMySelf() const { return myself_.get(); }
    CUser* GetMySelfCache() const { return myselfCache_.get(); }
    CUser* GetMySelfFacebook() const { return myselfFacebook_.get(); }
    // Ignores null.
    void SetMySelf(CUser* user);
    // The entry, or a new empty user with that uid, entered.
    CUser* GetUserByUID(int uid);
    CUser* GetPluginUserBy64ID(int64_t id);
    void AddUser(CUser* user);
    void AddPluginUser(CUser* user);
    void RemoveUser(int uid);
    void RemoveUser(CUser* user);
    void RemovePluginUser(int64_t id);
    void RemovePluginUser(CUser* user);
    void RemoveUsers() { users_.clear(); }
    void RemovePluginUsers() { pluginUsers_.clear(); }
    std::vector<CUser*> GetPluginUsers() const;
    std::vector<int64_t> GetPluginUser64IDs() const;
    // Gives the name to every server friend with the Facebook id.
    void UpdateTestUserInfoBy64ID(int64_t id, const std::string& name);
    std::vector<int64_t>& GetFriendIds() { return friendIds_; }
    std::vector<engine::RefPtr<CUser>>& GetAllFriends() { return allFriends_; }
    std::map<int, engine::RefPtr<CUser>>& GetServerFriends() { return serverFriends_; }
    std::vector<int>& GetPendingUploads() { return pendingUploads_; }
    int GetGuestUid() const { return guestUid_; }
    void SetGuestUid(int uid) { guestUid_ = uid; }

    // --- Rank caches -------------------------------------------------------------------------
    // A copy of the key's rank list; a missing key is entered with an empty list.
    std::vector<int> GetVECUIDByKey(const std::string& key);
    std::map<std::string, std::vector<int>>& GetRankCache() { return rankCache_; }
    std::map<std::string, int>& GetRankSize() { return rankSize_; }
    std::map<int, int>& GetLevelTopUIDCache() { return m_vLevelTopUIDCache; }
    void OnRankDataParse(int action, const rapidjson::Value& document);
    // Re-rank the player in the cached level / endless list; with estimate, a rank below the
    // listed users is interpolated. False when the player ends up without a rank.
    // Spelled as the game requires.
    bool DoClassicRankChacheUpdateHandle(int level, bool estimate);
    // Spelled as the game requires.
    bool DoArcadeRankChacheUpdateHandle(int modal, bool estimate);
    void SortMyFriendRank(int levelIndex);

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

private:
    CSNSManager();
    // Sends through the network manager.
    void send(int id, const std::string& params, int nextId = -1,
              const std::string& nextParams = "", int slot = -1);
    // The parameters of a rank page ("level" or "modal" board, "max" or "num" rows).
    std::string rankPageParams(const char* board, int boardNumber, int page, const char* rows,
                               int rowCount, int uuid, const std::string& order) const;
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
    // The better of two scores under the DESC flag.
    static bool isBetter(int candidate, int than, bool descending);

    // Reply branches.
    void onLoginAnswer(const HttpState& state, const rapidjson::Value& status);
    void onRegisterAnswer(const rapidjson::Value& status);
    void onLevelScoresAnswer(const rapidjson::Value& status);
    void onEndlessScoreAnswer(const rapidjson::Value& status);
    void onMyRankAnswer(const HttpState& state, const rapidjson::Value& status);
    void onChallengeAnswer(const HttpState& state, const rapidjson::Value& status,
                           STNotifyState& outcome);
    void onFriendScoresAnswer(const rapidjson::Value& status);
    void onServerFriendsAnswer(const rapidjson::Value& status);
    void onLevelTopAnswer(const rapidjson::Value& status);
    void onFriendLevelsAnswer(const rapidjson::Value& status);
    // Walks a rank list without the player, placing the player before the first entry it
    // goesBefore and giving every entry (and the player) its new rank; false when the player
    // ranks below them all. insertAt receives the player's position.
    bool placeInList(const std::vector<int>& list,
                     const std::function<bool(const CUser&)>& goesBefore,
                     const std::function<void(CUser&, int)>& setRank, size_t& insertAt);
    // "img": a number sets the head picture, anything else the picture address.
    static void readImage(CUser& user, const rapidjson::Value& status);
    // Type, name, Facebook id and picture of a listed user.
    void readListedUser(CUser& user, const rapidjson::Value& entry);
    bool handleError(const HttpState& state, int errCode);
    void sendNextAction(const HttpState& state);

    engine::RefPtr<CUser> myself_;
    engine::RefPtr<CUser> myselfCache_;
    engine::RefPtr<CUser> myselfFacebook_;
    std::map<int, engine::RefPtr<CUser>> users_;
    std::map<int64_t, engine::RefPtr<CUser>> pluginUsers_;
    std::vector<int64_t> friendIds_;
    std::vector<engine::RefPtr<CUser>> allFriends_;
    std::map<int, engine::RefPtr<CUser>> serverFriends_;
    std::map<std::string, std::vector<int>> rankCache_;
    std::map<std::string, int> rankSize_;
    std::map<int, int> m_vLevelTopUIDCache;
    std::map<int, int> challengeCache_;
    int lastChallengeLevel_ = 0;
    std::map<int, int> arcadeChallengeCache_;
    int lastChallengeModal_ = 0;
    std::vector<int> pendingUploads_;
    int guestUid_ = 0;
    std::optional<std::string> userCacheDamage_;
    int uploadStatus_ = UPLOAD_IDLE;
    std::vector<STNetAction> waitActions_;
    std::unique_ptr<SNSBestScoreLink> bestScoreLink_;
    CSubject* observedSubject_ = nullptr;
};

#undef SNS_SETTING
