/*
 * Forwards the game's requests to static Java methods of one host class and passes text trimming
 * and number checks on to texttrim. For a host call, the argument types pick the jniCommon
 * overload, and with it the JNI signature the Java method must have. The one piece of state is the
 * advert curtain pointer, which has to be set before an advert is requested if the scene is to be
 * covered. Sign-in, score and recording calls never reach Java.
 */
#include "platform/NativeUtils.h"

#include "platform/TextTrim.h"

#include "platform/AdvertCurtain.h"
#include "platform/JniCommon.h"

#include "engine/base/Log.h"

#include <cctype>
#include <sstream>

namespace {
constexpr const char* kHost = NativeUtils::HOST_ACTIVITY_CLASS;
// Not owned: nothing here deletes it, so whoever installs a curtain must keep it alive until it is
// replaced or set to null.
IAdvertCurtain* installedCurtain = nullptr;
} // namespace

void setAdvertCurtain(IAdvertCurtain* curtain) { installedCurtain = curtain; }

IAdvertCurtain* getAdvertCurtain() { return installedCurtain; }

void NativeUtils::showToast(const std::string& text) {
    jniCommonVoidCall("showToast", kHost, text.c_str());
}

// The bool selects the "(Z)V" overload; passing an int instead would look for "(I)V", a different
// Java method.
void NativeUtils::onResultFeedback(bool ok) { jniCommonVoidCall("OnEndLoading", kHost, ok); }

// The int helper exists only with a text parameter, so an empty text is sent to match
// "(Ljava/lang/String;)I".
int NativeUtils::checkNet() { return jniCommonIntCall("checkNet", kHost, ""); }

std::string NativeUtils::getImei() {
    std::string imei = jniCommonStringCall("GetIemi", kHost); // Spelled as the game requires.
    // The id itself is the account's proof of ownership and is never logged.
    engine::log("NativeUtils::getImei() //// %s", imei.empty() ? "no device id" : "device id read");
    return imei;
}

// Spelled as the game requires.
void NativeUtils::IsCanshowUnityAds() { jniCommonVoidCall("addVedioAdsCanShow", kHost); }

void NativeUtils::showUnityAds() {
    // The curtain goes up before Java is asked, so the scene is already covered when the host
    // starts its work. Without a curtain the advert is still requested.
    if (installedCurtain != nullptr) {
        installedCurtain->raise();
    } else {
        engine::log("NativeUtils::showUnityAds: no advert curtain, the scene keeps running");
    }
    jniCommonVoidCall("addVedioAds", kHost); // Spelled as the game requires.
}

void NativeUtils::addAlarm(const std::string& text, int kind) {
    jniCommonVoidCall("addAlarm", kHost, text.c_str(), kind);
}

void NativeUtils::delAlarm() {
    // Makes three separate host calls, for ids 1, 2 and 3; an alarm added under another number,
    // such as 4, stays and needs delAlarm(id).
    for (int alarm = 1; alarm <= 3; ++alarm) delAlarm(alarm);
}

void NativeUtils::delAlarm(int id) { jniCommonVoidCall("delAlarm", kHost, id); }

void NativeUtils::addLifeAlarm(const std::string& text, int kind) {
    jniCommonVoidCall("addLifeAlarm", kHost, text.c_str(), kind);
}

void NativeUtils::addAlias(const std::string& text) { jniCommonVoidCall("addAlias", kHost, text.c_str()); }

void NativeUtils::onAdHandle(const std::string& text) {
    jniCommonVoidCall("OnAdHandle", kHost, text.c_str());
}

void NativeUtils::showAlert(const std::string& title, const std::string& text) {
    jniCommonVoidCall("showAlert", kHost, title.c_str(), text.c_str());
}

void NativeUtils::rateHandle() { jniCommonVoidCall("OnRateHandle", kHost); }

void NativeUtils::shareHandle(int a, int b) { jniCommonVoidCall("OnShareHandle", kHost, a, b); }

// Spelled as the game requires.
void NativeUtils::moreApp() { jniCommonVoidCall("OnMoregameHander", kHost); }

// Spelled as the game requires.
void NativeUtils::OpenFeedback() { jniCommonVoidCall("OnFeedbackHander", kHost); }

// Spelled as the game requires.
void NativeUtils::checkNewVersions() { jniCommonVoidCall("OnCheckNewVersionsHander", kHost); }

void NativeUtils::unlockAchievement(const std::string& id) {
    jniCommonVoidCall("unlockAchievement", kHost, id.c_str());
}

void NativeUtils::incrementAchievement(const std::string& id, int steps) {
    jniCommonVoidCall("incrementAchievement", kHost, id.c_str(), steps);
}

void NativeUtils::showAchievements() { jniCommonVoidCall("showAchievements", kHost); }

void NativeUtils::showLeaderboard(const std::string& id) {
    jniCommonVoidCall("showLeaderboard", kHost, id.c_str());
}

void NativeUtils::signIn() { engine::log("NativeUtils::signIn()"); }

// Constant, so callers take their signed-out path even after signIn().
bool NativeUtils::isSignedIn() { return false; }

void NativeUtils::signOut() {}

void NativeUtils::submitScore(const std::string&, long) {}

void NativeUtils::showLeaderboards() {}

void NativeUtils::rateAlert() {}

void NativeUtils::startRecording() {}

void NativeUtils::stopRecording() {}

void NativeUtils::pauseRecording() {}

void NativeUtils::resumeRecording() {}

void NativeUtils::showEveryplaySharingModal() {}

void NativeUtils::showEveryplay() {}

// The three trims return the caller's own string, not a copy, so the result is valid only as long
// as the argument.
std::string& NativeUtils::Ltrim(std::string& text) { return texttrim::trimLeft(text); }

std::string& NativeUtils::Rtrim(std::string& text) { return texttrim::trimRight(text); }

std::string& NativeUtils::Trim(std::string& text) { return texttrim::trim(text); }

// For example, "3.5 " passes, while "3.5x" does not.
bool NativeUtils::isNum(const std::string& text) { return texttrim::isNumber(text); }
