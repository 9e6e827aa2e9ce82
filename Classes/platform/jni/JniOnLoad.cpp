// The entry the Java virtual machine calls when the app loads the game's native library: the
// one moment the app's own classes can be found. Here the Java host is made with those classes
// and installed for the whole life of the library, the analytics bridge gets its classes from
// the virtual machine handed over, one line goes to the log under the tag "main", and the
// application object is made. From then on every host question of the game, its sound and the
// game-server client's, goes to the Java host; the host's GL view drives the frames
// (GLViewExports.cpp).

#include "AppDelegate.h"
#include "platform/JavaHost.h"
#include "platform/JavaHostAudio.h"
#include "platform/MobClickCpp.h"
#include "platform/NativeUtils.h"
#include "scene/HostEvents.h"
#include "platform/jni/JniJavaHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/android/AndroidPlatform.h"

#include <jni.h>

#include <memory>
#include <string>
#include <string_view>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {
std::unique_ptr<JniJavaHost> loadedHost;
std::unique_ptr<AppDelegate> application;

// The analytics bridge's classes, found with the virtual machine it is handed (its Java side
// is reachable only through the app's class loader, now).
void startAnalyticsBridge(JniJavaHost& host) {
    host.preloadClasses({
        umeng::MobClickCpp::AGENT_CLASS,
        umeng::MobClickCpp::HELPER_CLASS,
        umeng::MobClickCpp::GAME_AGENT_CLASS,
    });
}
#ifdef __ANDROID__
// The phone shows no standard error: the engine's lines go to the system log, a line written
// with a tag ("[main] ...") under that tag, every other one under "game".
void logToSystemLog(std::string_view line) {
    std::string_view tag = "game";
    if (line.size() > 2 && line.front() == '[') {
        const size_t end = line.find("] ");
        if (end != std::string_view::npos) {
            tag = line.substr(1, end - 1);
            line.remove_prefix(end + 2);
        }
    }
    const std::string tagText(tag);
    __android_log_print(ANDROID_LOG_DEBUG, tagText.c_str(), "%.*s", static_cast<int>(line.size()), line.data());
}
#endif
} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
#ifdef __ANDROID__
    engine::setLogSink(logToSystemLog);
#endif
    loadedHost = std::make_unique<JniJavaHost>(vm);
    loadedHost->preloadClasses({
        NativeUtils::HOST_ACTIVITY_CLASS,
        "com/feedback/FeedbackActivity",
        "com/fernhill/Utils",
    });
    setJavaHost(loadedHost.get());
    startAnalyticsBridge(*loadedHost);
    engine::logTagged("main", "game library loaded: the Java host is installed, making the application");
    engine::AudioEngine::getInstance().setBackend(std::make_unique<JavaHostAudio>());
    application = std::make_unique<AppDelegate>(AppDelegate::HostAnswers::JavaHostOnly);
    engine::AndroidPlatform::getInstance().setBackKeyHandler([] { deliverHostEvent(HostEvent::BACK_KEY); });
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    engine::AndroidPlatform::getInstance().reset();
    application.reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    setJavaHost(nullptr);
    loadedHost.reset();
}
