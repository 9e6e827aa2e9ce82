// The phone's sound: the engine's audio player through the host activity's sound methods, each
// with its JNI signature and arguments, and the defaults of a host that lacks them.
#include "RecordingJavaHost.h"

#include "platform/JavaHostAudio.h"
#include "platform/NativeUtils.h"

#include "engine/audio/AudioEngine.h"
#include "support/ScopedResourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the engine's shared audio player through JavaHostAudio into a recording host, so a test
// can compare what the player was asked with what the Java side would receive. The files and the
// host are members, so they exist before SetUp installs the backend and outlast TearDown, which
// removes it. Canned answers and missing methods are set on the host before the player is called.
class JavaHostAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.write("res/sound/background.mp3", "music");
        files.write("res/sound/shoot.mp3", "effect");
        engine::AudioEngine::getInstance().setBackend(std::make_unique<JavaHostAudio>());
        engine::AudioEngine::getInstance().setEffectsVolume(0.5f);
    }
    void TearDown() override {
        // The audio engine is a singleton, so a volume left at 0.5 would scale the gain in later
        // tests.
        engine::AudioEngine::getInstance().setEffectsVolume(1.0f);
        engine::AudioEngine::getInstance().setBackend(nullptr);
    }
    // "name signature" of every call so far, then forgotten.
    std::vector<std::string> takeCalls() {
        // The class is checked here for each call, which lets the tests compare name and signature
        // alone.
        std::vector<std::string> seen;
        for (const RecordedCall& call : host.calls) {
            EXPECT_EQ(call.className, NativeUtils::HOST_ACTIVITY_CLASS);
            seen.push_back(call.name + " " + call.signature);
        }
        host.calls.clear();
        return seen;
    }

    testsupport::ScopedResourceRoot files;
    RecordingJavaHost host;
};

TEST_F(JavaHostAudioTest, MusicAndEffectsReachTheHostWithTheirSignaturesAndArguments) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // These are the host's replies: true lets the music count as playing, and 7 becomes the effect
    // id that playEffect returns and stopEffect later receives.
    host.answers["playMusic"] = true;
    host.answers["playEffect"] = 7;
    // Drops whatever the setup itself sent to the host, so the recording starts with the music
    // call.
    takeCalls();
    ASSERT_TRUE(audio.playBackgroundMusic("sound/background.mp3", true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    ASSERT_FALSE(host.calls.empty());
    // The player is given a path relative to the resources, and the host must receive the full
    // path of the file found under res. std::get also checks the argument's type, since it throws
    // on another one.
    EXPECT_EQ(std::get<std::string>(host.calls.back().args[0]), files.file("res/sound/background.mp3"));
    EXPECT_EQ(std::get<bool>(host.calls.back().args[1]), true);
    const unsigned id = audio.playEffect("sound/shoot.mp3", false, 1.0f, -0.5f, 1.0f);
    EXPECT_EQ(id, 7u);
    ASSERT_FALSE(host.calls.empty());
    // This reference points into the recording, so it is used before the next audio call, which
    // may grow the vector and move its elements.
    const RecordedCall& effect = host.calls.back();
    EXPECT_EQ(std::get<bool>(effect.args[1]), false);
    // The requested gain 1.0 times the effects volume 0.5 gives 0.5. The -0.5 checked next passes
    // through unscaled.
    EXPECT_DOUBLE_EQ(std::get<double>(effect.args[2]), 0.5) << "the gain with the effects volume";
    EXPECT_DOUBLE_EQ(std::get<double>(effect.args[3]), -0.5);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopEffect(id);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    const std::vector<std::string> calls = takeCalls();
    const std::vector<std::string> wanted = {"playMusic (Ljava/lang/String;Z)Z",
                                             "playEffect (Ljava/lang/String;ZFF)I", "pauseMusic ()V",
                                             "resumeMusic ()V", "stopEffect (I)V",
                                             "pauseAllEffects ()V", "resumeAllEffects ()V",
                                             "stopAllEffects ()V", "stopMusic ()V"};
    // Only presence is checked, so the host may receive further calls in between and the order is
    // left open.
    for (const std::string& call : wanted)
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
}

TEST_F(JavaHostAudioTest, AHostWithoutSoundMethodsPlaysNothing) {
    // With these methods absent the player must report failure itself: false for music and
    // preloading, and 0 as the id of an effect that did not start.
    host.missing = {"preloadMusic", "playMusic", "preloadEffect", "playEffect", "setMusicVolume"};
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    EXPECT_FALSE(audio.preloadBackgroundMusic("sound/background.mp3"));
    EXPECT_FALSE(audio.playBackgroundMusic("sound/background.mp3", true));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.preloadEffect("sound/shoot.mp3"));
    EXPECT_EQ(audio.playEffect("sound/shoot.mp3"), 0u);
}

TEST_F(JavaHostAudioTest, TheVolumeGoesAsAFloat) {
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(0.25f);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back().signature, "(F)V");
    // 0.25 is exact in both float and double, so the widened value can be compared without
    // rounding error.
    EXPECT_DOUBLE_EQ(std::get<double>(host.calls.back().args[0]), 0.25);
}

} // namespace
