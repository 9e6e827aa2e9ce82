/*
 * Forwards the requests made of the installed SNS host to NativeUtils for device matters and to
 * the FacebookMgr singleton for Facebook. The constructor installs the object and the destructor
 * removes it, so its lifetime is the span in which these answers apply.
 */
#include "platform/GameSNSHost.h"

#include "platform/FacebookMgr.h"
#include "platform/NativeUtils.h"

// The initializer runs before the body, so snsHost() still gives the earlier host here. Asked
// after setSNSHost(this), it would give this object and the fallback in getImei would recurse.
GameSNSHost::GameSNSHost(Fallback policy) : fallback(policy == Fallback::BuiltIn ? &snsHost() : nullptr) {
    setSNSHost(this);
}

GameSNSHost::~GameSNSHost() {
    // The built-in host is what snsHost() gives when nothing is installed.
    setSNSHost(nullptr);
}

bool GameSNSHost::checkNet() { return NativeUtils::checkNet() != 0; }

std::string GameSNSHost::getImei() {
    std::string id = NativeUtils::getImei();
    // The fallback is asked only when the Java side gave an empty id, and is null under JavaOnly.
    if (id.empty() && fallback != nullptr) id = fallback->getImei();
    return id;
}

void GameSNSHost::showToast(const std::string& text) { NativeUtils::showToast(text); }

void GameSNSHost::onResultFeedback(bool ok) { NativeUtils::onResultFeedback(ok); }

CSubject* GameSNSHost::facebookSubject() { return FacebookMgr::GetInstance()->getSubject(); }

void GameSNSHost::onFacebookResponse(int code, const char* text) {
    FacebookMgr::GetInstance()->OnGetResponse(code, text);
}

bool GameSNSHost::isFacebookLogin() { return FacebookMgr::GetInstance()->IsLogin(); }

void GameSNSHost::requestMyselfInfo() { FacebookMgr::GetInstance()->RequestMyselfInfo(); }

void GameSNSHost::requestFriendInfo() { FacebookMgr::GetInstance()->RequestFriendInfo(); }

void GameSNSHost::requestAllFriends() { FacebookMgr::GetInstance()->RequestALLFriends(); }

void GameSNSHost::endFacebookLoginInProgress() { FacebookMgr::GetInstance()->endLoginInProgress(); }
