#pragma once
// The native functions the Java host activity calls, exported under their JNI names. Each
// takes the JNI environment and the calling class first and may be called with nulls for
// both: none of them reads either, so the desktop host calls them directly. They run on the
// game's main thread (the host delivers its calls there).

#include <jni.h>

extern "C" {
// The host can show a video advert now / cannot: sets the settings store's advert-available
// flag.
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_canshow(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_cannotshow(JNIEnv* env, jobject thiz);
// The advert has ended: the settings store lifts the curtain and pays the award.
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_UnityAdsLater(JNIEnv* env, jobject thiz);
// The host asks for the periodic save (which also re-arms the reminder alarms).
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_pushHandle(JNIEnv* env, jobject thiz);
// The host is closing the game; nothing needs saving (every change is already stored).
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_exitGame(JNIEnv* env, jobject thiz);
// The host's own lifecycle and result reports; the game only logs them.
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_SendMyDestroy(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_SucceedCallBack(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_AppActivity_FailCallBack(JNIEnv* env, jobject thiz);
}
