// The test side of the phone path on a JVM: natives of phonecheck.Helper that stand in for what
// the phone itself provides (a GL ES 2 context on the render thread, from Mesa's EGL without a
// display), set up the player's phone (the player's record, the game server's address, the
// frame clock of a recorded game) and read back what the game holds (scene, score, the grid's
// hash, the surface's pixels beside our rasteriser's picture of the same frame). Linked against
// the game's shared library only, so it shares the library's state.

#include "autoplay/FrameClock.h"
#include "autoplay/GameSession.h"
#include "autoplay/GameStateHash.h"
#include "autoplay/Replay.h"
#include "manager/DataManager.h"
#include "manager/SceneManager.h"
#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "platform/jni/JniStrings.h"
#include "tavosns/SNSSettings.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/android/AndroidPlatform.h"
#include "engine/core/Scene.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "engine/resource/Image.h"

#include "support/HeadlessGlesContext.h"

#include <jni.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The view's context: made and made current on the render thread, as the phone's view does.
std::unique_ptr<testsupport::HeadlessGlesContext> context;

bool makeContext(int width, int height) {
    context = testsupport::HeadlessGlesContext::create(width, height);
    if (context == nullptr || !context->makeCurrent()) {
        context.reset();
        return false;
    }
    return true;
}

void destroyContext() { context.reset(); }

Replay loadedReplay;
std::shared_ptr<FrameClock> gameClock;

struct CapturedLog {
    std::mutex mutex;
    std::vector<std::string> lines;
};
CapturedLog capturedLog;

} // namespace

extern "C" {

// The JVM looks for JNI_OnLoad through this library's handle too; this one keeps the game's
// from running a second time.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

JNIEXPORT jboolean JNICALL Java_phonecheck_Helper_makeContext(JNIEnv*, jclass, jint width, jint height) {
    return makeContext(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_phonecheck_Helper_destroyContext(JNIEnv*, jclass) { destroyContext(); }

// Every log line from now on is kept (and still written to standard error).
JNIEXPORT void JNICALL Java_phonecheck_Helper_captureLog(JNIEnv*, jclass) {
    engine::setLogSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::lock_guard<std::mutex> lock(capturedLog.mutex);
        capturedLog.lines.emplace_back(line);
    });
}

JNIEXPORT jboolean JNICALL Java_phonecheck_Helper_logContains(JNIEnv* env, jclass, jstring text) {
    const std::string wanted = javaStringToUtf8(env, text);
    std::lock_guard<std::mutex> lock(capturedLog.mutex);
    for (const std::string& line : capturedLog.lines)
        if (line.find(wanted) != std::string::npos) return JNI_TRUE;
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_phonecheck_Helper_setServerUrl(JNIEnv* env, jclass, jstring url) {
    CSNSSettings::getInstance().setMainUrl(javaStringToUtf8(env, url));
}

// The player's phone before the app starts: the record the recorded game began with, and frames
// that step by the recording's step however fast the JVM draws them.
JNIEXPORT jboolean JNICALL Java_phonecheck_Helper_preparePlayer(JNIEnv* env, jclass, jstring replayPath) {
    if (!loadReplayFile(javaStringToUtf8(env, replayPath), loadedReplay)) return JNI_FALSE;
    // A returning player's: the welcome screen keeps the record instead of starting it afresh.
    UserDataManager::getInstance()->getIsFirstEnter();
    GameSession::writePlayerRecord(loadedReplay.player);
    engine::AndroidPlatform::getInstance().setFixedFrameStep(loadedReplay.frameSeconds);
    return JNI_TRUE;
}

// From now on the clock reads the recording's start and moves one step per frame, as it did
// when the game was recorded: called just before the touch that starts the game.
JNIEXPORT void JNICALL Java_phonecheck_Helper_startGameClock(JNIEnv*, jclass) {
    gameClock = std::make_shared<FrameClock>(loadedReplay.startSeconds, loadedReplay.frameSeconds);
    engine::setClock(gameClock);
    std::shared_ptr<FrameClock> clock = gameClock;
    engine::AndroidPlatform::getInstance().setBeforeFrame([clock] { clock->advanceFrame(); });
}

// The design point at the middle of the running scene's widget of that name, where a finger
// would press it; null while no such widget takes touches.
JNIEXPORT jfloatArray JNICALL Java_phonecheck_Helper_widgetCentre(JNIEnv* env, jclass, jstring name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::ui::Widget* widget = scene != nullptr ? engine::ui::findWidgetByName(scene, javaStringToUtf8(env, name)) : nullptr;
    if (widget == nullptr || !widget->isTouchEnabled()) return nullptr;
    const engine::Size size = widget->getContentSize();
    const engine::Vec2 centre = widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    const jfloat point[2] = {centre.x, centre.y};
    jfloatArray result = env->NewFloatArray(2);
    if (result != nullptr) env->SetFloatArrayRegion(result, 0, 2, point);
    return result;
}

JNIEXPORT jstring JNICALL Java_phonecheck_Helper_productCode(JNIEnv* env, jclass) {
    return newJavaString(env, CSNSSettings::getInstance().getProductCode());
}

JNIEXPORT jint JNICALL Java_phonecheck_Helper_sceneType(JNIEnv*, jclass) {
    return SceneManager::getInstance()->getSceneType();
}

JNIEXPORT jboolean JNICALL Java_phonecheck_Helper_gameLost(JNIEnv*, jclass) {
    return GameSession::isLost() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_phonecheck_Helper_score(JNIEnv*, jclass) { return ScoreManager::getInstance()->getScore(); }

JNIEXPORT jlong JNICALL Java_phonecheck_Helper_stateHash(JNIEnv*, jclass) {
    DataManager* grid = DataManager::getGameScenInstance();
    return grid != nullptr ? static_cast<jlong>(hashGameState(*grid)) : 0;
}

JNIEXPORT jboolean JNICALL Java_phonecheck_Helper_frameLoopRunning(JNIEnv*, jclass) {
    return engine::Director::getInstance()->isAnimating() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_phonecheck_Helper_surfacesCreated(JNIEnv*, jclass) {
    return engine::AndroidPlatform::getInstance().surfacesCreated();
}

JNIEXPORT jlong JNICALL Java_phonecheck_Helper_framesDrawn(JNIEnv*, jclass) {
    return static_cast<jlong>(engine::Director::getInstance()->getTotalFrames());
}

// The share of pixels of the surface within the tolerance of our rasteriser's picture of the
// frame drawn last (its draw list as the phone's backend kept it). Both pictures are saved.
JNIEXPORT jdouble JNICALL Java_phonecheck_Helper_compareWithRasterizer(JNIEnv* env, jclass, jstring surfacePng,
                                                                       jstring rasterPng, jint tolerance) {
    if (context == nullptr) return 0.0;
    engine::GlesBackend& backend = engine::AndroidPlatform::getInstance().backend();
    const engine::Image shown = backend.readPixels();
    engine::Image drawn(shown.width(), shown.height(), engine::Color4B(0, 0, 0, 255));
    engine::SoftwareRasterizer rasterizer(drawn);
    rasterizer.clear(engine::Color4B(0, 0, 0, 255));
    rasterizer.drawBatches(backend.renderer());
    shown.saveToFile(javaStringToUtf8(env, surfacePng));
    drawn.saveToFile(javaStringToUtf8(env, rasterPng));
    long close = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const engine::Color4B a = shown.pixelAt(x, y);
            const engine::Color4B b = drawn.pixelAt(x, y);
            if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance)
                ++close;
        }
    }
    return shown.empty() ? 0.0 : static_cast<double>(close) / (static_cast<double>(shown.width()) * shown.height());
}

} // extern "C"
