/*
 * Answers the game-server client's questions by forwarding them to NativeUtils and to the
 * FacebookMgr singleton, keeping no state but the fallback pointer. Constructing the object
 * installs it and destroying it uninstalls it, so it must outlive the client's use of it.
 */
#include "platform/GameSNSClientHost.h"

#include "platform/FacebookMgr.h"
#include "platform/NativeUtils.h"

// The fallback is fetched before setSNSClientHost(this) runs. Fetched afterwards, snsClientHost()
// would give this very object, and getImei would call itself without end on an empty id.
GameSNSClientHost::GameSNSClientHost(Fallback policy) : fallback(policy == Fallback::BuiltIn ? &snsClientHost() : nullptr) {
    setSNSClientHost(this);
}

GameSNSClientHost::~GameSNSClientHost() {
    // The built-in host is what snsClientHost() gives when nothing is installed.
    setSNSClientHost(nullptr);
}

bool GameSNSClientHost::checkNet() { return NativeUtils::checkNet() != 0; }

std::string GameSNSClientHost::getImei() {
    // An empty id counts as no answer; with JavaOnly the fallback is null and the empty string
    // goes back to the caller.
    std::string id = NativeUtils::getImei();
    if (id.empty() && fallback != nullptr) id = fallback->getImei();
    return id;
}

void GameSNSClientHost::showToast(const std::string& text) { NativeUtils::showToast(text); }

void GameSNSClientHost::onResultFeedback(bool ok) { NativeUtils::onResultFeedback(ok); }

CSubject* GameSNSClientHost::facebookSubject() { return FacebookMgr::GetInstance()->getSubject(); }

void GameSNSClientHost::onFacebookResponse(int code, const char* text) {
    FacebookMgr::GetInstance()->OnGetResponse(code, text);
}

bool GameSNSClientHost::isFacebookLogin() { return FacebookMgr::GetInstance()->IsLogin(); }

void GameSNSClientHost::requestMyselfInfo() { FacebookMgr::GetInstance()->RequestMyselfInfo(); }

void GameSNSClientHost::requestFriendInfo() { FacebookMgr::GetInstance()->RequestFriendInfo(); }

void GameSNSClientHost::requestAllFriends() { FacebookMgr::GetInstance()->RequestALLFriends(); }

void GameSNSClientHost::endFacebookLoginInProgress() { FacebookMgr::GetInstance()->endLoginInProgress(); }
