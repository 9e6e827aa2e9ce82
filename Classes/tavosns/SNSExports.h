#pragma once
// The native functions the Java host's utility class (com.fernhill.Utils) and its feedback
// screen (com.feedback.FeedbackActivity) call. The host
// calls them on the engine's thread; they do not switch threads.

#include <jni.h>

extern "C" {

// A Facebook result (code, text or null) for the Facebook manager.
JNIEXPORT void JNICALL Java_com_fernhill_Utils_nativeCallback(JNIEnv* env, jclass cls, jint code,
                                                              jstring text);
// The feedback text the player wrote, sent to the game server.
JNIEXPORT void JNICALL Java_com_feedback_FeedbackActivity_SNSActionFeedback(JNIEnv* env, jclass cls,
                                                                            jstring text);
// A Facebook event for the Facebook manager's observers.
JNIEXPORT void JNICALL Java_com_fernhill_Utils_nativeNotifyObserver(JNIEnv* env, jclass cls,
                                                                    jint cbEvent, jint params);
// Facebook logged the player in by itself at start.
JNIEXPORT void JNICALL Java_com_fernhill_Utils_nativeAutoLoginedNotifyObserver(JNIEnv* env,
                                                                               jclass cls);
}
