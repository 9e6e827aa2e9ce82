#pragma once
// Sound on the phone: the engine's audio player hands its music and effects to the host
// activity's sound methods (static methods of NativeUtils::HOST_ACTIVITY_CLASS, like every other
// host call), where the phone's media player and sound pool play them. Paths are the full
// paths the engine resolved on its search paths.
//
// The host's sound methods (class, name, JNI signature):
//   preloadMusic      (Ljava/lang/String;)Z     true when the music can be played
//   playMusic         (Ljava/lang/String;Z)Z    replaces the music; the flag loops it
//   stopMusic, pauseMusic, resumeMusic  ()V
//   setMusicVolume    (F)V                      0..1
//   preloadEffect     (Ljava/lang/String;)Z
//   unloadEffect      (Ljava/lang/String;)V
//   playEffect        (Ljava/lang/String;ZFF)I  loop, gain 0..1, pan -1..1; an id above 0, or 0
//   stopEffect        (I)V
//   stopAllEffects, pauseAllEffects, resumeAllEffects  ()V
// A host that lacks a method gives the defaults: nothing plays, preloads report false.
// Main thread only.

#include "engine/audio/AudioBackend.h"

class JavaHostAudio : public engine::AudioBackend {
public:
    const char* name() const override { return "java host"; }

    bool preloadMusic(const std::string& fullPath) override;
    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    unsigned playEffect(const std::string& fullPath, bool loop, float gain, float pan) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    // Whether music was started and not stopped, as the engine counts it (paused still plays).
    bool musicPlaying_ = false;
};
