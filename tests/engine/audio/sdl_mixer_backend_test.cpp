// The SDL_mixer backend on SDL's dummy audio driver: a real mixer without a sound card.
#include "engine/audio/SdlMixerAudioBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A mono 16-bit PCM WAV file of the given length, a quiet square wave.
std::string makeWav(int sampleRate, int sampleCount) {
    // WAV numbers are little-endian. Writing them byte by byte, lowest first, gives the same file
    // on any host: 0x0400 becomes 00 04.
    auto le32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto le16 = [](std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    // One channel of 16-bit samples takes two bytes per sample.
    const uint32_t dataBytes = static_cast<uint32_t>(sampleCount) * 2;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so of the 44-byte header 36 count. For
    // 110250 samples that is 36 + 220500 = 220536.
    le32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    // The format block has 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame and bits per sample.
    le32(wav, 16);
    le16(wav, 1);
    le16(wav, 1);
    le32(wav, static_cast<uint32_t>(sampleRate));
    le32(wav, static_cast<uint32_t>(sampleRate) * 2);
    le16(wav, 2);
    le16(wav, 16);
    wav += "data";
    le32(wav, dataBytes);
    // The sign changes every 50 samples, between -1024 (0xfc00) and 1024, about 3% of full scale.
    for (int i = 0; i < sampleCount; ++i) le16(wav, (i / 50) % 2 ? 0x0400 : 0xfc00);
    return wav;
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before a test constructs its backend, because SDL chooses the driver when
        // audio is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Five seconds is long enough that an effect found silent in a check was stopped and did
        // not just run out.
        files.write("long.wav", makeWav(22050, 22050 * 5));
        // Begins like a WAV file but has no valid content, so loading fails on the data and not on
        // a missing file.
        files.write("broken.wav", "RIFF....nonsense");
    }
    testsupport::TempDir files;
};

TEST_F(SdlMixerBackendTest, PlaysAndStopsEffectsAndMusicOnTheDummyDevice) {
    engine::SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    const std::string wav = files.file("long.wav");

    ASSERT_TRUE(backend.preloadEffect(wav));
    // Both effects share one loaded file, yet each has its own id and can be stopped separately.
    const unsigned looping = backend.playEffect(wav, true, 1.0f, -1.0f);
    const unsigned once = backend.playEffect(wav, false, 0.5f, 0.5f);
    ASSERT_NE(looping, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(backend.isEffectPlaying(looping));
    backend.stopEffect(once);
    EXPECT_FALSE(backend.isEffectPlaying(once));
    EXPECT_TRUE(backend.isEffectPlaying(looping));
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(looping));

    ASSERT_TRUE(backend.playMusic(wav, true));
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.pauseMusic();
    backend.resumeMusic();
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
}

TEST_F(SdlMixerBackendTest, UnreadableFilesFailCleanly) {
    engine::SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    // A damaged file and an absent one must look the same to the caller: false or id 0, and no
    // music left playing.
    for (const std::string& path : {files.file("broken.wav"), files.file("missing.wav")}) {
        EXPECT_FALSE(backend.preloadEffect(path)) << path;
        EXPECT_EQ(backend.playEffect(path, false, 1.0f, 0.0f), 0u) << path;
        EXPECT_FALSE(backend.playMusic(path, true)) << path;
        EXPECT_FALSE(backend.isMusicPlaying());
    }
    backend.unloadEffect(files.file("missing.wav")); // never loaded: harmless
}

} // namespace
