#pragma once
// The audio player of the game: one background music stream and sound effects, by file name
// through the search paths ("sound/background.mp3"), with a music volume and an effects volume.
//
// Usage: AudioEngine::getInstance().playBackgroundMusic("sound/background.mp3", true);
//        AudioEngine::getInstance().playEffect("sound/click.mp3");
// The output goes to the installed backend: the null backend until the host installs another
// (setBackend(createAudioBackend("sdl"))). Tests call useNullBackend() and read what was played.
// At exit, call setBackend(nullptr) before the window library shuts SDL down, so that the mixer
// closes its device first.
//
// A file that is not on the search paths is logged and nothing plays. Volumes are clamped to
// 0..1; the effects volume applies to effects started after it is set. Main thread only.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class NullAudioBackend;

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Replaces the backend (the old one is stopped and destroyed); null installs the null
    // backend. The current music volume is applied to the new backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Installs a fresh null backend and returns it, for tests.
    NullAudioBackend& useNullBackend();

    bool preloadBackgroundMusic(const std::string& filename);
    // Stops the current music and starts this one; false when the file is missing or the
    // backend cannot play it.
    bool playBackgroundMusic(const std::string& filename, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    bool preloadEffect(const std::string& filename);
    void unloadEffect(const std::string& filename);
    // Plays once (or looping) at gain × the effects volume. Returns the effect's id for
    // stopEffect, or 0 when nothing plays.
    unsigned playEffect(const std::string& filename, bool loop = false, float gain = 1.0f);
    // The same with a pitch and a pan (-1 left .. 1 right). The backends play at the recorded
    // pitch only: a pitch other than 1 is logged once and played at 1.
    unsigned playEffect(const std::string& filename, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();
    // The full path of a sound, or empty (logged) when no search path has it.
    std::string resolve(const std::string& filename) const;

    std::unique_ptr<AudioBackend> backend_;
    bool pitchWarned_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace engine
