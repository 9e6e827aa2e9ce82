/*
 * Stands between callers, who name sounds by file name, and a replaceable backend, which takes
 * full paths and ready gains. Play and preload calls resolve the name first and give up when no
 * file is found; stop, pause and resume calls go on to the backend. The engine owns the backend
 * and keeps the volumes itself, so they survive a change of backend. The constructor and
 * setBackend both install a null backend rather than a null pointer, which is why the calls use it
 * unchecked.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Brings a volume into 0..1: -0.5 gives 0, 0.3 stays and 2 gives 1. Rewriting the test as volume <
// 0 would let NaN through, since that comparison is false.
float clampVolume(float volume) {
    if (!(volume >= 0.0f)) return 0.0f; // also catches NaN
    return std::min(volume, 1.0f);
}
} // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) {
        // Silences the old backend before the assignment below destroys it. Effect ids it returned
        // were not issued by the new one and should be dropped.
        backend_->stopAllEffects();
        backend_->stopMusic();
    }
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new backend has to be told the music volume. The effects volume needs no such step,
    // because playEffect multiplies it into each gain.
    backend_->setMusicVolume(musicVolume_);
    logTagged("audio", "backend: %s", backend_->name());
}

NullAudioBackend& AudioEngine::useNullBackend() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Moving the pointer leaves the object in place, so the reference stays valid until another
    // backend is installed.
    NullAudioBackend& installed = *backend;
    setBackend(std::move(backend));
    // Comes after setBackend, which itself calls setMusicVolume and name on this object.
    installed.clearCalls();
    return installed;
}

std::string AudioEngine::resolve(const std::string& filename) const {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(filename);
    // A miss is logged here, so callers only test for an empty path.
    if (fullPath.empty()) logTagged("audio", "no such sound file: %s", filename.c_str());
    return fullPath;
}

bool AudioEngine::preloadBackgroundMusic(const std::string& filename) {
    const std::string fullPath = resolve(filename);
    return !fullPath.empty() && backend_->preloadMusic(fullPath);
}

bool AudioEngine::playBackgroundMusic(const std::string& filename, bool loop) {
    const std::string fullPath = resolve(filename);
    if (fullPath.empty()) return false;
    if (!backend_->playMusic(fullPath, loop)) {
        logTagged("audio", "cannot play music: %s", filename.c_str());
        return false;
    }
    return true;
}

void AudioEngine::stopBackgroundMusic() { backend_->stopMusic(); }
void AudioEngine::pauseBackgroundMusic() { backend_->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

bool AudioEngine::preloadEffect(const std::string& filename) {
    const std::string fullPath = resolve(filename);
    return !fullPath.empty() && backend_->preloadEffect(fullPath);
}

void AudioEngine::unloadEffect(const std::string& filename) {
    // Quietly: unloading what was never found is not worth a second log line.
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(filename);
    if (!fullPath.empty()) backend_->unloadEffect(fullPath);
}

unsigned AudioEngine::playEffect(const std::string& filename, bool loop, float gain) {
    return playEffect(filename, loop, 1.0f, 0.0f, gain);
}

unsigned AudioEngine::playEffect(const std::string& filename, bool loop, float pitch, float pan, float gain) {
    // Logged once per engine; the effect still plays, and the pitch is not passed on.
    if (pitch != 1.0f && !pitchWarned_) {
        pitchWarned_ = true;
        logTagged("audio", "pitch %.2f is not supported; effects play at their recorded pitch", pitch);
    }
    const std::string fullPath = resolve(filename);
    if (fullPath.empty()) return 0;
    // NaN is tested first because clamp would return it unchanged; it becomes the centre.
    const float safePan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // A gain of 0.5 at effects volume 0.4 reaches the backend as 0.2.
    return backend_->playEffect(fullPath, loop, clampVolume(gain) * effectsVolume_, safePan);
}

void AudioEngine::stopEffect(unsigned id) {
    // 0 is what a failed playEffect returns, so its result can be passed here without a check.
    if (id != 0) backend_->stopEffect(id);
}
void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }
// Applies to effects started later; nothing is sent to the backend for those already playing.
void AudioEngine::setEffectsVolume(float volume) { effectsVolume_ = clampVolume(volume); }

} // namespace engine
