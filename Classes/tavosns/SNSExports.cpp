/*
 * Entry points that Java calls, each passing its event on to the installed host, to CSNSManager or
 * to the host's Facebook subject. They keep no state and ask for the host on every call, so a host
 * installed later is used from the next event.
 */
#include "tavosns/SNSExports.h"

#include "engine/base/Log.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSManager.h"
#include "platform/jni/JniStrings.h"

#include <string>

extern "C" {

// Java finds these functions by names built from package, class and method, so a rename on either
// side must be matched on the other.
JNIEXPORT void JNICALL Java_com_fernhill_Utils_nativeCallback(JNIEnv* env, jclass, jint code,
                                                              jstring text) {
    if (text == nullptr || env == nullptr) {
        snsClientHost().onFacebookResponse(code, nullptr);
        return;
    }
    // Through UTF-16, as every text across the bridge: a Facebook name may hold characters
    // outside the basic plane, which JNI's own "UTF" calls would spoil.
    const std::string copy = javaStringToUtf8(env, text);
    // The pointer is valid only during this call, as copy is destroyed on return.
    snsClientHost().onFacebookResponse(code, copy.c_str());
}

JNIEXPORT void JNICALL Java_com_feedback_FeedbackActivity_SNSActionFeedback(JNIEnv* env, jclass,
                                                                            jstring text) {
    // Without an environment the text cannot be read, and empty feedback is passed on.
    const std::string feedback = env != nullptr ? javaStringToUtf8(env, text) : std::string();
    CSNSManager::GetInstance()->ActionFeedback(feedback, "");
}

JNIEXPORT void JNICALL Java_com_fernhill_Utils_nativeNotifyObserver(JNIEnv*, jclass, jint cbEvent,
                                                                    jint params) {
    engine::log("JNI>>NotifyObserver cbEvent=%d,params=%d", static_cast<int>(cbEvent),
                static_cast<int>(params));
    // A host may have no subject; the event then ends with the log line.
    if (CSubject* subject = snsClientHost().facebookSubject()) subject->NotifyObserver(cbEvent, params);
}

JNIEXPORT void JNICALL Java_com_fernhill_Utils_nativeAutoLoginedNotifyObserver(JNIEnv*, jclass) {
    engine::log("JNI>>nativeAutoLoginedNotifyObserver");
    engine::log("JNI>>OnStateChangeHandler()FB登陆成功＝＝＝＝＝");
    // The manager hears of the login before the subject's observers do.
    CSNSManager::GetInstance()->OnAutoPluginLoagined();
    if (CSubject* subject = snsClientHost().facebookSubject()) subject->NotifyObserver(0, 0);
}

} // extern "C"
