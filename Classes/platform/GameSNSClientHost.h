#pragma once
// What the game-server client asks of the phone, answered by the game's own bridge: the
// network check, the device id, toasts and the feedback result through the Java host
// (NativeUtils), and the Facebook side through the Facebook manager. On the desktop, where the
// Java host may give nothing (no device id), the client's built-in answers stand in; inside the
// phone's library the Java host's answer is the only one (an empty id stays empty).
//
// Install it at start-up, before the game-server client is first made (it observes the
// Facebook subject when it is made); uninstall before the process ends. Main thread only.

#include "tavosns/SNSClientHost.h"

class GameSNSClientHost : public ISNSClientHost {
public:
    enum class Fallback {
        BuiltIn,  // an empty device id from the Java host is replaced by the built-in one
        JavaOnly, // the Java host's answers alone
    };

    // Installs a host for the life of the returned object's scope: the destructor puts the
    // built-in one back.
    explicit GameSNSClientHost(Fallback fallback = Fallback::BuiltIn);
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
    // The built-in host when empty answers fall back to it, else null.
    ISNSClientHost* fallback = nullptr;
};
