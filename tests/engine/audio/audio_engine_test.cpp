/*
 * Drives AudioEngine against a backend that makes no sound but records what it is asked to play.
 * Each test calls the engine with short resource names, then inspects the backend for resolved
 * paths, volumes, pan and playing effects. The engine is a singleton, so the fixture resets its
 * volumes and installs a new silent backend around each test. The sound files hold plain text,
 * which is enough because this backend does not need to decode them.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "support/ScopedResourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::AudioCall;
using engine::AudioEngine;

// A resource root with two sounds under res/sound/, searched like the game's "res" path.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.write("res/sound/click.mp3", "not really audio");
        files.write("res/sound/background.mp3", "not really audio");
        // Volumes live in the shared engine and outlast a test, so they go back to full before the
        // backend is installed.
        audio().setEffectsVolume(1.0f);
        audio().setBackgroundMusicVolume(1.0f);
        backend = &audio().useNullBackend();
    }
    void TearDown() override {
        // Leaves an idle backend behind, so no recorded call or playing effect reaches the next
        // test.
        audio().useNullBackend();
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    testsupport::ScopedResourceRoot files;
    engine::NullAudioBackend* backend = nullptr;
};

TEST_F(AudioEngineTest, MusicReplacesTheStreamAndPauseKeepsIt) {
    ASSERT_TRUE(audio().playBackgroundMusic("sound/background.mp3", true));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The backend receives the full path found by the search, not the short name passed to the
    // engine.
    EXPECT_EQ(backend->currentMusic(), files.file("res/sound/background.mp3"));
    EXPECT_TRUE(backend->isMusicLooping());

    audio().pauseBackgroundMusic();
    EXPECT_TRUE(backend->isMusicPaused());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "paused music is still the current music";
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(backend->isMusicPaused());

    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectsPlayAtGainTimesVolumeAndStopTogether) {
    audio().setEffectsVolume(0.5f);
    const unsigned first = audio().playEffect("sound/click.mp3");
    const unsigned second = audio().playEffect("sound/click.mp3", true, 0.5f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    ASSERT_EQ(backend->calls().size(), 2u);
    // The backend sees one final volume, gain times effects volume: 1 * 0.5 = 0.5 for the first
    // call and 0.5 * 0.5 = 0.25 for the second.
    EXPECT_FLOAT_EQ(backend->calls()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(backend->calls()[1].volume, 0.25f);
    EXPECT_TRUE(backend->calls()[1].loop);
    EXPECT_EQ(backend->countPlayedEffects("sound/click.mp3"), 2);

    audio().stopEffect(first);
    // The same file plays twice, and stopping by id ends just the first; the looping one remains
    // for stopAllEffects.
    EXPECT_EQ(backend->playingEffects().size(), 1u);
    audio().stopAllEffects();
    EXPECT_TRUE(backend->playingEffects().empty());
}

// The headless game plays on this backend for hours: what it keeps must not grow with the
// effects played, while a looping effect and the latest calls stay.
TEST_F(AudioEngineTest, ALongRunKeepsTheSilentBackendBounded) {
    files.write("res/sound/loop.mp3", "not really audio");
    const unsigned loop = audio().playEffect("sound/loop.mp3", true);
    // Ten times the kept number makes sure that the loop's call, recorded first, has dropped out
    // of the list by the end.
    const size_t effects = 10 * engine::NullAudioBackend::KEPT_CALLS;
    unsigned last = 0;
    for (size_t i = 0; i < effects; ++i) last = audio().playEffect("sound/click.mp3");

    // None of the short effects is stopped by hand, so the channel limit alone bounds what is
    // playing.
    EXPECT_EQ(backend->playingEffects().size(), static_cast<size_t>(engine::AudioBackend::EFFECT_CHANNELS));
    EXPECT_EQ(backend->countPlayedEffects("sound/loop.mp3"), 0) << "so old a call is no longer kept";
    // The range between one and two times KEPT_CALLS leaves the backend free to trim old calls in
    // batches instead of on each new one.
    EXPECT_LE(backend->calls().size(), 2 * engine::NullAudioBackend::KEPT_CALLS);
    EXPECT_GE(backend->calls().size(), engine::NullAudioBackend::KEPT_CALLS);
    EXPECT_EQ(backend->calls().back().effectId, last);
    const std::vector<std::string> playing = backend->playingEffects();
    // The call record of the loop is gone, yet its channel is not: with all channels full, new
    // effects must displace one-shot effects and not the looping one.
    EXPECT_EQ(std::count(playing.begin(), playing.end(), files.file("res/sound/loop.mp3")), 1)
        << "the looping effect plays on";
    audio().stopEffect(loop);
    EXPECT_EQ(backend->playingEffects().size(), static_cast<size_t>(engine::AudioBackend::EFFECT_CHANNELS - 1));
}

TEST_F(AudioEngineTest, PanIsPassedOnClampedAndPitchIsReported) {
    engine::ScopedLogCapture capture;
    audio().playEffect("sound/click.mp3", false, 1.0f, 0.0f, 1.0f);
    // Pan -3 is brought to the limit of -1. Pitch 1.5 causes a log line, but the effect is still
    // played, as the two recorded calls show.
    audio().playEffect("sound/click.mp3", false, 1.5f, -3.0f, 1.0f);
    ASSERT_EQ(backend->calls().size(), 2u);
    EXPECT_FLOAT_EQ(backend->calls()[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(backend->calls()[1].pan, -1.0f);
    EXPECT_TRUE(capture.contains("pitch 1.50 is not supported"));
}

TEST_F(AudioEngineTest, MissingFileIsLoggedAndPlaysNothing) {
    engine::ScopedLogCapture capture;
    EXPECT_EQ(audio().playEffect("sound/none.mp3"), 0u);
    EXPECT_FALSE(audio().playBackgroundMusic("sound/none.mp3", true));
    EXPECT_FALSE(audio().preloadEffect("sound/none.mp3"));
    // The engine stops at the failed file lookup: callers get id 0 or false, and no play call
    // reaches the backend.
    EXPECT_TRUE(backend->calls().empty());
    EXPECT_TRUE(capture.contains("no such sound file: sound/none.mp3"));
}

TEST_F(AudioEngineTest, VolumesAreClampedAndMusicVolumeReachesANewBackend) {
    struct Case {
        float given;
        float stored;
    };
    // Values outside 0 to 1 move to the nearer end, so -1 becomes 0 and 2 becomes 1; values inside
    // stay as given.
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{2.0f, 1.0f}}) {
        audio().setBackgroundMusicVolume(c.given);
        audio().setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.stored) << c.given;
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.stored) << c.given;
    }
    audio().setBackgroundMusicVolume(0.25f);
    // The volume was set while the previous backend was in place, so the engine has to remember it
    // and pass it on. From here the test reads fresh and no longer the fixture's pointer.
    engine::NullAudioBackend& fresh = audio().useNullBackend();
    EXPECT_FLOAT_EQ(fresh.musicVolume(), 0.25f);
}

TEST_F(AudioEngineTest, PreloadAndUnloadReachTheBackend) {
    EXPECT_TRUE(audio().preloadEffect("sound/click.mp3"));
    EXPECT_TRUE(backend->isEffectLoaded(files.file("res/sound/click.mp3")));
    // The effect has to be playing at this point, otherwise the last check would hold without
    // unloading having stopped anything.
    audio().playEffect("sound/click.mp3");
    audio().unloadEffect("sound/click.mp3");
    EXPECT_FALSE(backend->isEffectLoaded(files.file("res/sound/click.mp3")));
    EXPECT_TRUE(backend->playingEffects().empty()) << "unloading stops the effect";
}

} // namespace
