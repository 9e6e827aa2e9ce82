// The test side of the JVM round trip: natives of hostcheck.NativeDriver that make the game's
// library call into Java (through NativeUtils and the analytics events, as the game does) and
// report what the game's side holds. Linked against the game's shared library, so it shares
// the library's state (the installed Java host, the settings store).

#include "platform/NativeUtils.h"
#include "platform/UmengUtil.h"
#include "platform/jni/JniStrings.h"
#include "tavosns/ConfigureReader.h"

#include <jni.h>

#include <string>

namespace {
// The settings store's host as the game's adapter is: alarms go to the Java host; the rest is
// written down for the Java side to read back.
class ForwardingStoreHost : public IConfigureReaderHost {
public:
    void removeAdsBarrier() override { note("removeAdsBarrier"); }
    void resumeBackgroundMusic() override { note("resumeBackgroundMusic"); }
    void resumeRunningScene() override { note("resumeRunningScene"); }
    void postNotification(const std::string& name) override { note("post " + name); }
    void delAlarm(int id) override { NativeUtils::delAlarm(id); }
    void addAlarm(const std::string& name, int id) override { NativeUtils::addAlarm(name, id); }
    std::string getMySelfName() override { return "Mia"; }
    void runAfterDelay(float, std::function<void()> work) override { work(); }

    std::string journal;

private:
    void note(const std::string& entry) { journal += (journal.empty() ? "" : ";") + entry; }
};

ForwardingStoreHost storeHost;

void runScenario(const std::string& scenario) {
    if (scenario == "toast") {
        NativeUtils::showToast("头像上传失败>_<!!! \xF0\x9F\x98\x80");
    } else if (scenario == "feedback") {
        NativeUtils::onResultFeedback(true);
        NativeUtils::onResultFeedback(false);
    } else if (scenario == "alarms") {
        NativeUtils::delAlarm();
        NativeUtils::addAlarm("Mia", 1);
    } else if (scenario == "adverts") {
        NativeUtils::IsCanshowUnityAds();
        NativeUtils::showUnityAds();
    } else if (scenario == "others") {
        NativeUtils::addLifeAlarm("life", 2);
        NativeUtils::addAlias("alias");
        NativeUtils::onAdHandle("ad");
        NativeUtils::showAlert("Title", "Text");
        NativeUtils::rateHandle();
        NativeUtils::shareHandle(3, 4);
        NativeUtils::moreApp();
        NativeUtils::OpenFeedback();
        NativeUtils::checkNewVersions();
        NativeUtils::unlockAchievement("first");
        NativeUtils::incrementAchievement("many", 5);
        NativeUtils::showAchievements();
        NativeUtils::showLeaderboard("board");
    } else if (scenario == "analytics") {
        UmengUtil::ClickEvent();
        UmengUtil::GameOverEvent(345);
        UmengUtil::BonusCoinEvent(1, 1, nullptr, 1);
        UmengUtil::BonusCoinEvent(3, 5, "bomb", 2);
        UmengUtil::BonusCoinEvent(4, 1, nullptr, 1);
    }
}
} // namespace

extern "C" {

// The JVM looks for JNI_OnLoad through this library's handle, which also sees the game
// library's; this one keeps the game's from running a second time.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

JNIEXPORT void JNICALL Java_hostcheck_NativeDriver_install(JNIEnv*, jclass) {
    ConfigureReader::setHost(&storeHost);
}

JNIEXPORT void JNICALL Java_hostcheck_NativeDriver_run(JNIEnv* env, jclass, jstring scenario) {
    runScenario(javaStringToUtf8(env, scenario));
}

JNIEXPORT jint JNICALL Java_hostcheck_NativeDriver_checkNet(JNIEnv*, jclass) { return NativeUtils::checkNet(); }

// The bytes the game holds, so the Java side compares them with its own UTF-8 encoding.
JNIEXPORT jbyteArray JNICALL Java_hostcheck_NativeDriver_getImei(JNIEnv* env, jclass) {
    const std::string imei = NativeUtils::getImei();
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(imei.size()));
    if (bytes != nullptr) {
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(imei.size()),
                                reinterpret_cast<const jbyte*>(imei.data()));
    }
    return bytes;
}

JNIEXPORT jboolean JNICALL Java_hostcheck_NativeDriver_adsCanShow(JNIEnv*, jclass) {
    return ConfigureReader::getInstance()->adsCanShow ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_hostcheck_NativeDriver_requestAdvert(JNIEnv*, jclass, jint source, jint award) {
    ConfigureReader::getInstance()->setShowAdsState(source, award);
    ConfigureReader::getInstance()->adsUnderWay = 1;
}

JNIEXPORT jstring JNICALL Java_hostcheck_NativeDriver_storeJournal(JNIEnv* env, jclass) {
    jstring journal = newJavaString(env, storeHost.journal);
    storeHost.journal.clear();
    return journal;
}

} // extern "C"
