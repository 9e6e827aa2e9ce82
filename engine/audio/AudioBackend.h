#pragma once
// The small fixed interface behind the audio player: one music stream and one-shot (or looping)
// effects. Backends receive full paths that exist; names, volumes and the rules of the player
// live in AudioEngine. Main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioBackend {
public:
    // Effects that play at once on every backend: the mixer's channels.
    static constexpr int EFFECT_CHANNELS = 32;

    virtual ~AudioBackend() = default;

    // "sdl", "null", ... for log lines.
    virtual const char* name() const = 0;

    // Loads the music so that a later playMusic starts without a file read. False on failure.
    virtual bool preloadMusic(const std::string& fullPath) = 0;
    // Replaces whatever music plays by this one, from its start. False when it cannot play.
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music is started and not stopped (paused music still counts as playing).
    virtual bool isMusicPlaying() const = 0;
    // 0..1.
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& fullPath) = 0;
    // Frees the effect; stops it where it plays.
    virtual void unloadEffect(const std::string& fullPath) = 0;
    // Plays the effect at gain (0..1, already multiplied by the effects volume), panned from
    // -1 (left) through 0 (centre) to 1 (right). Returns an id above 0 for stopEffect, or 0
    // when it cannot play.
    virtual unsigned playEffect(const std::string& fullPath, bool loop, float gain, float pan) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

// The SDL_mixer backend, or null when the audio device cannot be opened (the caller then
// falls back to the null backend). Needs no window. Both functions live with the SDL_mixer
// backend: a build without it (GAME_LIBRARY_ONLY) has neither.
std::unique_ptr<AudioBackend> createSdlMixerAudioBackend();

// A backend by name: "sdl" (falling back to "null" when no device opens) or "null".
// Unknown names are logged and give the null backend.
std::unique_ptr<AudioBackend> createAudioBackend(std::string_view name);

} // namespace engine
