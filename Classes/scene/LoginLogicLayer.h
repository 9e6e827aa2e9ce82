#pragma once
// Drives a Facebook login for its owner: shows a "connecting" panel, starts the login through
// the Facebook manager, listens to the game-server client's notifications and reports the
// outcome through the owner's callback. It also shows short tip panels ("Connected Fail", the
// network tip). Every touch is swallowed while it exists; once a tip shows, a touch outside the
// tip closes the whole layer.
//
// It sits in the running scene at z 10 with tag 1001; its connecting panel has tag 10001 and
// its tip panel tag 10002. It observes the game-server client while it is on the stage.
// Main thread only.

#include "net/NetworkObserver.h"

#include "engine/core/Layer.h"

#include <functional>

// The outcome handed to the owner's callback.
enum ENMUILOGINLOGIC {
    ENMUILOGINLOGIC_FAIL = 0,    // the login failed or was abandoned
    ENMUILOGINLOGIC_SUCCEED = 1, // the server accepted the login
};

class LoginLogicLayer : public engine::Layer, public INetworkObserver {
public:
    static constexpr int TAG = 1001;
    static constexpr int CONNECTING_PANEL_TAG = 10001;
    static constexpr int TIP_PANEL_TAG = 10002;

    ENGINE_CREATE_FUNC(LoginLogicLayer)
    bool init() override;
    ~LoginLogicLayer() override;

    // The flag is kept and has no effect.
    virtual void initLogic(bool flag, std::function<void(ENMUILOGINLOGIC)> callback);
    void OnNetworkNotify(int action, STNotifyState state) override;

    // Starts a Facebook login, or shows the network tip when there is no network.
    void onLoginAction();
    void showConnectingLayer();
    void popTipLayer(const std::string& text);
    // A Facebook event: error -1, or event 13, reports failure.
    void OnNotify(int event, int error);

    void onEnter() override;
    void onExit() override;

    engine::Node* getConnectingPanel() const { return connectingPanel; }
    engine::Node* getTipPanel() const { return tipPanel; }

private:
    // A panel of 512 x 256 centred on the visible area, with the pop-up picture and a text.
    engine::Node* makePanel(int tag, engine::Node* text);
    void report(ENMUILOGINLOGIC result);

    std::function<void(ENMUILOGINLOGIC)> resultCallback;
    engine::Node* connectingPanel = nullptr; // a child while it shows
    engine::Node* tipPanel = nullptr;        // the last tip panel, a child
    bool keptFlag = false;
    bool observing = false;
};
