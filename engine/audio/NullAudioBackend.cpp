/*
 * Simulates a mixer without touching files or a device. Each playback command is first appended to
 * the call record and then applied to a small model of the music, the loaded effects and the
 * playing effects. Tests can therefore ask what was requested, from the record, or what would be
 * sounding now, from the model. Loads and plays succeed whatever the path.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::record(AudioCall::Kind kind, std::string fullPath, bool loop, float volume,
                              unsigned effectId) {
    // Trimming waits for 8192 entries and then drops the oldest 4096, so the costly front erase
    // runs once per 4096 calls instead of on each one.
    if (calls_.size() >= 2 * KEPT_CALLS) calls_.erase(calls_.begin(), calls_.end() - KEPT_CALLS);
    calls_.push_back(AudioCall{kind, std::move(fullPath), loop, volume, effectId});
}

bool NullAudioBackend::preloadMusic(const std::string& fullPath) {
    record(AudioCall::Kind::PreloadMusic, fullPath);
    return true;
}

bool NullAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    record(AudioCall::Kind::PlayMusic, fullPath, loop);
    music_ = fullPath;
    musicLoop_ = loop;
    musicPaused_ = false;
    return true;
}

void NullAudioBackend::stopMusic() {
    record(AudioCall::Kind::StopMusic);
    music_.clear();
    musicPaused_ = false;
}

void NullAudioBackend::pauseMusic() {
    record(AudioCall::Kind::PauseMusic);
    // Pausing with no music is recorded but leaves the flag unset.
    if (!music_.empty()) musicPaused_ = true;
}

void NullAudioBackend::resumeMusic() {
    record(AudioCall::Kind::ResumeMusic);
    musicPaused_ = false;
}

void NullAudioBackend::setMusicVolume(float volume) {
    record(AudioCall::Kind::MusicVolume, {}, false, volume);
    musicVolume_ = volume;
}

bool NullAudioBackend::preloadEffect(const std::string& fullPath) {
    record(AudioCall::Kind::PreloadEffect, fullPath);
    loaded_.insert(fullPath);
    return true;
}

void NullAudioBackend::unloadEffect(const std::string& fullPath) {
    record(AudioCall::Kind::UnloadEffect, fullPath);
    loaded_.erase(fullPath);
    // Ends the effects that use the unloaded file, as freeing a chunk halts its channels in the
    // mixer. erase returns the next iterator, which keeps the walk valid.
    for (auto it = playing_.begin(); it != playing_.end();) {
        it = it->second.fullPath == fullPath ? playing_.erase(it) : std::next(it);
    }
}

unsigned NullAudioBackend::playEffect(const std::string& fullPath, bool loop, float gain, float pan) {
    const unsigned id = nextId_++;
    record(AudioCall::Kind::PlayEffect, fullPath, loop, gain, id);
    // record has no pan parameter, so the pan is filled in on the entry it has just appended.
    calls_.back().pan = pan;
    if (playing_.size() >= static_cast<size_t>(EFFECT_CHANNELS)) {
        // Every channel busy: the oldest one-shot effect has ended by now.
        for (auto it = playing_.begin(); it != playing_.end(); ++it) {
            // Looping effects are passed over; if all of them loop, nothing is removed and the map
            // grows beyond EFFECT_CHANNELS.
            if (!it->second.loop) {
                playing_.erase(it);
                break;
            }
        }
    }
    playing_[id] = PlayingEffect{fullPath, loop};
    return id;
}

void NullAudioBackend::stopEffect(unsigned id) {
    record(AudioCall::Kind::StopEffect, {}, false, 0.0f, id);
    playing_.erase(id);
}

void NullAudioBackend::stopAllEffects() {
    record(AudioCall::Kind::StopAllEffects);
    playing_.clear();
}

void NullAudioBackend::pauseAllEffects() {
    record(AudioCall::Kind::PauseAllEffects);
    effectsPaused_ = true;
}

void NullAudioBackend::resumeAllEffects() {
    record(AudioCall::Kind::ResumeAllEffects);
    effectsPaused_ = false;
}

int NullAudioBackend::countPlayedEffects(std::string_view pathSuffix) const {
    int count = 0;
    for (const AudioCall& call : calls_) {
        // The size test must come first: with a longer suffix the unsigned subtraction would wrap
        // and compare would throw. For "/r/sound/shoot.mp3" (18) and "sound/shoot.mp3" (15) the
        // comparison starts at index 3.
        if (call.kind == AudioCall::Kind::PlayEffect && call.fullPath.size() >= pathSuffix.size() &&
            call.fullPath.compare(call.fullPath.size() - pathSuffix.size(), pathSuffix.size(),
                                  pathSuffix) == 0) {
            ++count;
        }
    }
    return count;
}

std::vector<std::string> NullAudioBackend::playingEffects() const {
    std::vector<std::string> paths;
    // Oldest first, and a path started twice is listed twice.
    for (const auto& [id, effect] : playing_) paths.push_back(effect.fullPath);
    return paths;
}

} // namespace engine
