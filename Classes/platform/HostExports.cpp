/*
 * Receives calls from the Java activity, logs each one and, where the game must react, passes it
 * to the settings store. Control comes in from Java and nothing is returned; answers to earlier
 * requests, such as whether an advert can be shown, arrive here as separate calls. No state is
 * kept between calls.
 */
#include "platform/HostExports.h"

#include "tavosns/ConfigureReader.h"

#include "engine/base/Log.h"

extern "C" {

// The JVM finds these functions by their symbol names, which spell out package, class and method,
// so renaming either side alone breaks the link. The C linkage around them keeps the names
// unmangled.
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_canshow(JNIEnv*, jobject) {
    engine::log("canshow");
    ConfigureReader::IsUnityAdsCanShow(true);
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_cannotshow(JNIEnv*, jobject) {
    engine::log("cannotshow");
    ConfigureReader::IsUnityAdsCanShow(false);
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_UnityAdsLater(JNIEnv*, jobject) {
    engine::log("UnityAdsLater");
    ConfigureReader::UnityAdsLater();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_pushHandle(JNIEnv*, jobject) {
    engine::log("pushHandle");
    ConfigureReader::pushBegin();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_exitGame(JNIEnv*, jobject) {
    engine::log("ExitGame");
    // This call goes through the settings store's instance, while the other forwarding exports use
    // its static functions.
    ConfigureReader::getInstance()->exitGame();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_SendMyDestroy(JNIEnv*, jobject) {
    engine::log("jnijnijnijnijnijnijnijnijnijnijnijnijnijnijnijni");
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_SucceedCallBack(JNIEnv*, jobject) {
    engine::log("SucceedCallBack");
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_FailCallBack(JNIEnv*, jobject) {
    engine::log("FailCallBack");
}

} // extern "C"
