// The natives of the host's GL view (com.dadizeve.nativeactivity.GameGLView), which it calls on
// its render thread (and, for touches, pause and resume, the back key and low memory, possibly
// on its UI thread): thin JNI wrappers over the engine's phone platform. They live with the
// game, not in the engine's platform folder, because the Java class and package they are named
// after are the game's, and the engine stays free of JNI. docs/host-bridge.md lists the Java
// signatures.

#include "platform/jni/JniStrings.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/android/AndroidPlatform.h"

#include <jni.h>

#include <vector>

namespace {

engine::AndroidPlatform& platform() { return engine::AndroidPlatform::getInstance(); }

// The fingers of a move or cancel: three arrays of the same length (ids, x, y). Arrays of other
// lengths or null are refused with a log line: only as many fingers as all three hold count.
std::vector<engine::SurfaceTouch> readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (env == nullptr || ids == nullptr || xs == nullptr || ys == nullptr) return {};
    const jsize count = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        engine::log("JNI: touch arrays of different lengths ignored");
        return {};
    }
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count));
    std::vector<jfloat> yValues(static_cast<size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<engine::SurfaceTouch> touches(static_cast<size_t>(count));
    for (size_t i = 0; i < touches.size(); ++i) touches[i] = {idValues[i], xValues[i], yValues[i]};
    return touches;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeSetFolders(JNIEnv* env, jclass,
                                                                                    jstring resources,
                                                                                    jstring writable) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string resourceRoot = javaStringToUtf8(env, resources);
    const std::string writableDir = javaStringToUtf8(env, writable);
    if (!resourceRoot.empty()) files.setDefaultResourceRootPath(resourceRoot);
    if (!writableDir.empty()) files.setWritablePath(writableDir);
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeOnSurfaceCreated(JNIEnv*, jclass) {
    platform().surfaceCreated();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeOnSurfaceChanged(JNIEnv*, jclass,
                                                                                          jint width, jint height) {
    platform().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeOnDrawFrame(JNIEnv*, jclass) {
    platform().drawFrame();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                      jfloat x, jfloat y) {
    platform().touchBegan({id, x, y});
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                     jintArray ids, jfloatArray xs,
                                                                                     jfloatArray ys) {
    platform().touchesMoved(readTouches(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                    jfloat x, jfloat y) {
    platform().touchEnded({id, x, y});
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                       jintArray ids, jfloatArray xs,
                                                                                       jfloatArray ys) {
    platform().touchesCancelled(readTouches(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeOnPause(JNIEnv*, jclass) {
    platform().pause();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeOnResume(JNIEnv*, jclass) {
    platform().resume();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeOnBackPressed(JNIEnv*, jclass) {
    platform().backKey();
}

JNIEXPORT void JNICALL Java_com_dadizeve_nativeactivity_GameGLView_nativeOnLowMemory(JNIEnv*, jclass) {
    platform().lowMemory();
}

} // extern "C"
