// The game's sounds through the engine's own player: every piece of music and every effect the
// generator wrote loads and plays in SDL_mixer (on SDL's dummy audio driver, so no sound card
// is needed), which is what the desktop game uses.

#include "AssetNames.h"

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SoundsMixerTest, EveryMusicAndEffectPlaysInTheMixer) {
    assettest::useGeneratedResources();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    const engine::FileUtils& files = engine::FileUtils::getInstance();

    for (const std::string& name : assettest::musicFiles()) {
        const std::string path = files.fullPathForFilename(name);
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_TRUE(backend.playMusic(path, true)) << name;
        EXPECT_TRUE(backend.isMusicPlaying()) << name;
        backend.stopMusic();
    }
    for (const std::string& name : assettest::effectFiles()) {
        const std::string path = files.fullPathForFilename(name);
        ASSERT_FALSE(path.empty()) << name;
        ASSERT_TRUE(backend.preloadEffect(path)) << name;
        const unsigned id = backend.playEffect(path, false, 1.0f, 0.0f);
        EXPECT_NE(id, 0u) << name;
        backend.stopEffect(id);
        backend.unloadEffect(path);
    }
}

} // namespace
