#pragma once
// What the game-server client asks of the phone's host and of the Facebook side: the network
// state, the device id, toasts, the feedback result, and the Facebook manager's event subject
// and calls.
//
// The host installs its implementation with setSNSClientHost before the client starts (before
// CSNSConfig::InitConfig); until then, and on the desktop, a built-in one answers:
// - network available; device id: the setting (GAME_DEVICE_ID) or else a random id made
//   once and kept in the key-value store ("sns_device_id");
// - toasts and the feedback result go to the log;
// - Facebook: its own event subject (the exports of the utility class notify it), never
//   logged in, requests logged and dropped.
// Main thread only.

#include "net/Subject.h"

#include <string>

class ISNSClientHost {
public:
    virtual ~ISNSClientHost() = default;
    // True when the network is available.
    virtual bool checkNet() = 0;
    virtual std::string getImei() = 0;
    virtual void showToast(const std::string& text) = 0;
    virtual void onResultFeedback(bool ok) = 0;

    // The Facebook manager's event subject, which the game-server client observes.
    virtual CSubject* facebookSubject() = 0;
    // A result text from the host for the Facebook manager (text may be null).
    virtual void onFacebookResponse(int code, const char* text) = 0;
    virtual bool isFacebookLogin() = 0;
    virtual void requestMyselfInfo() = 0;
    virtual void requestFriendInfo() = 0;
    virtual void requestAllFriends() = 0;
    // A Facebook error ended the login that was under way.
    virtual void endFacebookLoginInProgress() = 0;
};

// The installed host, or the built-in one.
ISNSClientHost& snsClientHost();
// Not owned; the host must outlive the game-server client (it observes the host's Facebook
// subject until it is destroyed). Null brings back the built-in one.
void setSNSClientHost(ISNSClientHost* host);
