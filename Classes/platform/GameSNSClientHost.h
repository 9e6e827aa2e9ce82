#pragma once
// What the game-server client asks of the phone, answered by the game's own bridge: the
// network check, the device id, toasts and the feedback result through the Java host
// (NativeUtils), and the Facebook side through the Facebook manager. Where the Java host gives
// nothing (no device id), the client's built-in answers stand in.
//
// Install it at start-up, before the game-server client is first made (it observes the
// Facebook subject when it is made); uninstall before the process ends. Main thread only.

#include "tavosns/SNSClientHost.h"

class GameSNSClientHost : public ISNSClientHost {
public:
    // Installs a host for the life of the returned object's scope: the destructor puts the
    // previous one back.
    GameSNSClientHost();
    ~GameSNSClientHost() override;
    GameSNSClientHost(const GameSNSClientHost&) = delete;
    GameSNSClientHost& operator=(const GameSNSClientHost&) = delete;

    bool checkNet() override;
    std::string getImei() override;
    void showToast(const std::string& text) override;
    void onResultFeedback(bool ok) override;
    CSubject* facebookSubject() override;
    void onFacebookResponse(int code, const char* text) override;
    bool isFacebookLogin() override;
    void requestMyselfInfo() override;
    void requestFriendInfo() override;
    void requestAllFriends() override;
    void endFacebookLoginInProgress() override;

private:
    ISNSClientHost* fallback = nullptr;
};
