// The entry the Java virtual machine calls when the app loads the game's native library: the
// one moment the app's own classes can be found, so the Java host is made here with those
// classes, and installed for the whole life of the library.

#include "platform/JavaHost.h"
#include "platform/MobClickCpp.h"
#include "platform/NativeUtils.h"
#include "platform/jni/JniJavaHost.h"

#include "engine/base/Log.h"

#include <jni.h>

#include <memory>

namespace {
std::unique_ptr<JniJavaHost> loadedHost;
} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    loadedHost = std::make_unique<JniJavaHost>(vm);
    loadedHost->preloadClasses({
        NativeUtils::HOST_ACTIVITY_CLASS,
        "com/feedback/FeedbackActivity",
        "com/fernhill/Utils",
        umeng::MobClickCpp::AGENT_CLASS,
        umeng::MobClickCpp::HELPER_CLASS,
        umeng::MobClickCpp::GAME_AGENT_CLASS,
    });
    setJavaHost(loadedHost.get());
    engine::log("JNI: game library loaded");
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    setJavaHost(nullptr);
    loadedHost.reset();
}
