/*
 * Turns the engine's audio calls into static Java calls, all made through callHost. A failed call
 * comes back as an empty value, which the callers read as false or as effect id 0. The only state
 * kept here is the music flag, which follows playMusic and stopMusic.
 */
#include "platform/JavaHostAudio.h"

#include "platform/JavaHost.h"
#include "platform/NativeUtils.h"

#include <vector>

namespace {

JavaValue callHost(const char* name, const char* signature, const std::vector<JavaValue>& args = {}) {
    JavaValue result;
    // A missing host or method yields std::monostate, so callers need no separate error path.
    if (!callJavaStatic({NativeUtils::HOST_ACTIVITY_CLASS, name, signature}, args, result)) return {};
    return result;
}

bool answeredTrue(const JavaValue& answer) {
    // The type is checked first because std::get throws when the variant holds another
    // alternative, as it does after a failed call.
    return std::holds_alternative<bool>(answer) && std::get<bool>(answer);
}

} // namespace

bool JavaHostAudio::preloadMusic(const std::string& fullPath) {
    return answeredTrue(callHost("preloadMusic", "(Ljava/lang/String;)Z", {fullPath}));
}

bool JavaHostAudio::playMusic(const std::string& fullPath, bool loop) {
    // The flag takes the host's answer, so a refused start also clears a true left by earlier
    // music.
    musicPlaying_ = answeredTrue(callHost("playMusic", "(Ljava/lang/String;Z)Z", {fullPath, loop}));
    return musicPlaying_;
}

void JavaHostAudio::stopMusic() {
    callHost("stopMusic", "()V");
    musicPlaying_ = false;
}

void JavaHostAudio::pauseMusic() { callHost("pauseMusic", "()V"); }

void JavaHostAudio::resumeMusic() { callHost("resumeMusic", "()V"); }

void JavaHostAudio::setMusicVolume(float volume) {
    // JavaValue has no float alternative; a double is what stands for an F parameter.
    callHost("setMusicVolume", "(F)V", {static_cast<double>(volume)});
}

bool JavaHostAudio::preloadEffect(const std::string& fullPath) {
    return answeredTrue(callHost("preloadEffect", "(Ljava/lang/String;)Z", {fullPath}));
}

void JavaHostAudio::unloadEffect(const std::string& fullPath) {
    callHost("unloadEffect", "(Ljava/lang/String;)V", {fullPath});
}

unsigned JavaHostAudio::playEffect(const std::string& fullPath, bool loop, float gain, float pan) {
    // Only a positive int counts as an id: 7 gives 7, while 0, -1 or an empty value gives 0.
    const JavaValue id = callHost("playEffect", "(Ljava/lang/String;ZFF)I",
                                  {fullPath, loop, static_cast<double>(gain), static_cast<double>(pan)});
    // A negative id from the host is no effect either.
    return std::holds_alternative<int>(id) && std::get<int>(id) > 0 ? static_cast<unsigned>(std::get<int>(id)) : 0u;
}

void JavaHostAudio::stopEffect(unsigned id) {
    // Zero is what playEffect returns for no effect, so there is nothing to stop and the host is
    // not called.
    if (id == 0) return;
    callHost("stopEffect", "(I)V", {static_cast<int>(id)});
}

void JavaHostAudio::stopAllEffects() { callHost("stopAllEffects", "()V"); }

void JavaHostAudio::pauseAllEffects() { callHost("pauseAllEffects", "()V"); }

void JavaHostAudio::resumeAllEffects() { callHost("resumeAllEffects", "()V"); }
