#include "engine/audio/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::record(AudioCall::Kind kind, std::string fullPath, bool loop, float volume,
                              unsigned effectId) {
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
    for (auto it = playing_.begin(); it != playing_.end();) {
        it = it->second == fullPath ? playing_.erase(it) : std::next(it);
    }
}

unsigned NullAudioBackend::playEffect(const std::string& fullPath, bool loop, float gain, float pan) {
    const unsigned id = nextId_++;
    record(AudioCall::Kind::PlayEffect, fullPath, loop, gain, id);
    calls_.back().pan = pan;
    playing_[id] = fullPath;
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
    for (const auto& [id, path] : playing_) paths.push_back(path);
    return paths;
}

} // namespace engine
