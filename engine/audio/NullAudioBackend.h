#pragma once
// The audio backend without output: it plays nothing and records every call, so that tests can
// assert on what the game played ("the shot played sound/shoot.mp3 once").
//
// Effects never end by themselves here: an effect counts as playing until it is stopped, or
// until it is the oldest one-shot effect when all channels are busy (a looping one plays on).
// The record keeps the latest calls only, so a game that runs for hours on this backend (the
// default one, headless) stays in the same memory.

#include "engine/audio/AudioBackend.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects
    };
    Kind kind;
    std::string fullPath; // empty for the calls without a file
    bool loop = false;
    float volume = 0.0f;   // gain of PlayEffect, volume of MusicVolume
    unsigned effectId = 0; // the id PlayEffect handed out, or the one StopEffect names
    float pan = 0.0f;      // PlayEffect: -1 left .. 1 right
};

class NullAudioBackend : public AudioBackend {
public:
    // Calls kept: past twice this many, the older half goes.
    static constexpr size_t KEPT_CALLS = 4096;

    const char* name() const override { return "null"; }

    bool preloadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !music_.empty(); }
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    unsigned playEffect(const std::string& fullPath, bool loop, float gain, float pan) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    // The calls in order (the latest KEPT_CALLS at least).
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // How many PlayEffect calls named a path ending with the suffix ("sound/shoot.mp3").
    int countPlayedEffects(std::string_view pathSuffix) const;

    // The music started last and not stopped, or empty.
    const std::string& currentMusic() const { return music_; }
    bool isMusicPaused() const { return musicPaused_; }
    bool isMusicLooping() const { return musicLoop_; }
    float musicVolume() const { return musicVolume_; }
    // Full paths of the effects that are playing (started, not stopped).
    std::vector<std::string> playingEffects() const;
    bool isEffectLoaded(const std::string& fullPath) const { return loaded_.count(fullPath) != 0; }
    bool areEffectsPaused() const { return effectsPaused_; }

private:
    void record(AudioCall::Kind kind, std::string fullPath = {}, bool loop = false,
                float volume = 0.0f, unsigned effectId = 0);

    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicPaused_ = false;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    std::set<std::string> loaded_;
    struct PlayingEffect {
        std::string fullPath;
        bool loop = false;
    };
    std::map<unsigned, PlayingEffect> playing_; // by id, so the oldest comes first
    unsigned nextId_ = 1;
    bool effectsPaused_ = false;
};

} // namespace engine
