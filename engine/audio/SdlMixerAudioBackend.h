#pragma once
// The desktop audio backend on SDL_mixer: the music stream through Mix_Music (MP3, OGG, WAV),
// effects as chunks on mixer channels. Created through createSdlMixerAudioBackend().

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; check isOpen() afterwards.
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool isOpen() const { return open_; }
    const char* name() const override { return "sdl"; }

    bool preloadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    unsigned playEffect(const std::string& fullPath, bool loop, float gain, float pan) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    // True while the effect with that id is still sounding.
    bool isEffectPlaying(unsigned id) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

    Mix_Chunk* chunkFor(const std::string& fullPath);
    // The channel that plays the effect with that id, or -1.
    int channelOf(unsigned id) const;

    bool open_ = false;
    bool subsystemStarted_ = false;
    std::map<std::string, ChunkPtr> chunks_;
    std::map<std::string, MusicPtr> preloadedMusic_;
    MusicPtr playingMusic_; // kept alive while the mixer streams it
    std::string playingMusicPath_;
    std::vector<unsigned> channelIds_; // id of the effect last started on each channel
    unsigned nextId_ = 1;
};

} // namespace engine
