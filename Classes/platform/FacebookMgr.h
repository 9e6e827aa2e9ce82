#pragma once
// The native side of Facebook: starts the login, asks the host for Graph API requests, reads
// their JSON results into the game-server client's user records, and tells its observers (the
// game-server client) every event. The host answers through the utility exports, which hand
// results to OnGetResponse.
//
// Result and request codes shared with the host: 0 login state changed, 1 login done for a
// pending screenshot share, 2 login done for a pending game request, 8 the player's profile,
// 9 the friends who play, 12 friends who can be invited, 13 one user's profile, 14 the id and
// token for business. Events told to observers: each result code as it arrives (param 0
// success, -1 error), 3 after a logout, 10 after a picture download.
//
// A singleton made on first use (GetInstance) and deleted by Release; a reference-counted
// engine object. Main thread only.

#include "net/Subject.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>

namespace engine {
class RenderTexture;
}
class CUser;

enum {
    FBACTION_LOGIN_STATE = 0,
    FBACTION_LOGIN_FOR_SHARE = 1,
    FBACTION_LOGIN_FOR_REQUEST = 2,
    FBACTION_LOGOUT = 3,
    FBACTION_REQ_MYINFO = 8,
    FBACTION_REQ_FRIENDINFO = 9,
    FBACTION_PICTURE_DOWNLOADED = 10,
    FBACTION_REQ_ALLFRIENDS = 12,
    FBACTION_REQ_WORLDINFO = 13,
    FBACTION_REQ_TOKEN_BUSINESS = 14,
};

class FacebookMgr : public engine::Ref {
public:
    // At most this many invitable friends are kept.
    static constexpr size_t MAX_INVITABLE_FRIENDS = 100;
    // Invitable friends' names are cut to this many bytes.
    static constexpr size_t MAX_FRIEND_NAME_BYTES = 15;
    // Where a successful screenshot is kept, in the writable directory.
    static constexpr const char* SCREENSHOT_FILE = "fb_zorb_screenshot.jpg";

    static FacebookMgr* GetInstance();
    static void Release();

    CSubject* getSubject() { return &subject; }
    void AddObserver(Observer* observer) { subject.AddObserver(observer); }
    void DelObserver(Observer* observer) { subject.DelObserver(observer); }
    void NotifyObserver(int event, int param) { subject.NotifyObserver(event, param); }

    void Login();
    void Logout();
    bool IsLogin();
    void RequestMyselfInfo();
    void RequestFriendInfo();
    void RequestALLFriends();
    void RequestWorldInfo(int id);
    // A result from the host; text may be null.
    void OnGetResponse(int code, const char* text);

    void ShareScreenShot();
    void SendRequest();
    void TrySendRequest();
    void TryInvateRequest(const std::string& text);
    bool ScreenShot(const std::string& fileName, const engine::Vec2& position);
    void ShareHttpUrl();
    void DownloadImage(int code, CUser* user, bool flag);
    void DownloadImage(int code);

    // A login under way ended (the game-server client heard an error).
    void endLoginInProgress() { loginInProgress = false; }
    bool isLoginInProgress() const { return loginInProgress; }

    const std::string& getTokenForBusiness() const { return tokenForBusiness; }
    int64_t getBusinessId() const { return m_i64ID; }
    const std::string& getScreenShot() const { return screenshotPath; }
    void setScreenShot(const std::string& path) { screenshotPath = path; }
    void setShareScore(int score) { shareScore = score; }

private:
    FacebookMgr() = default;
    ~FacebookMgr() override;
    void CommonRequest(int code);
    void ProcessJsonResponse(int code, const std::string& text);

    CSubject subject;
    std::string tokenForBusiness;
    int64_t m_i64ID = 0;
    engine::RefPtr<engine::RenderTexture> screenshotTexture;
    bool errorReported = false;
    bool loginInProgress = false;
    int shareScore = 0;
    std::string screenshotPath;
};
