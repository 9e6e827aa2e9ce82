/*
 * Plays music and effects through SDL_mixer and does nothing when the device could not be opened.
 * The constructor sets open_ last, and the playback methods test it before they reach the mixer.
 * Effects are loaded once into a cache keyed by full path and started on whichever channel is
 * free; channelIds_ links the ids given to callers with those channels. Music is either borrowed
 * from the preloaded map or owned by playingMusic_. The factories at the end turn a failed opening
 * into a null pointer or the null backend.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Scales 0..1 to the mixer's 0..128 and rounds to the nearest step: 0.5 gives 64, 0.3 gives 38
// (from 38.4), and 1.7 is clamped to 128.
int toMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

// The deleters are defined here because the header only forward-declares the mixer types.
void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlMixerAudioBackend::MusicDeleter::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logTagged("audio", "SDL audio unavailable: %s", SDL_GetError());
        return;
    }
    // Set before the device is opened, so that the destructor gives the subsystem back even when
    // opening fails.
    subsystemStarted_ = true;
    // MP3 is what the game ships; OGG is welcome when present. Missing decoders are not fatal:
    // WAV always works.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Stereo at 44100 Hz with a buffer of 1024 sample frames, about 23 ms; a larger buffer would
    // delay effects more.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logTagged("audio", "cannot open the audio device: %s", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(EFFECT_CHANNELS);
    // 0 marks a channel on which no effect has been started yet; real ids begin at 1.
    channelIds_.assign(EFFECT_CHANNELS, 0);
    open_ = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (open_) {
        // Playback is halted first so that nothing is still sounding when its data is freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Chunks and music must be freed while the mixer is still open.
        chunks_.clear();
        preloadedMusic_.clear();
        playingMusic_.reset();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::preloadMusic(const std::string& fullPath) {
    if (!open_) return false;
    if (preloadedMusic_.count(fullPath) != 0) return true;
    MusicPtr music(Mix_LoadMUS(fullPath.c_str()));
    if (!music) {
        logTagged("audio", "cannot load music %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    preloadedMusic_.emplace(fullPath, std::move(music));
    return true;
}

bool SdlMixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    if (!open_) return false;
    // The old music stops before its data can be freed below. It also stays stopped when the new
    // file fails to load.
    Mix_HaltMusic();
    _Mix_Music* music = nullptr;
    auto preloaded = preloadedMusic_.find(fullPath);
    if (preloaded != preloadedMusic_.end()) {
        // A preloaded piece stays owned by its map and is only borrowed here, so it can be played
        // again without loading. playingMusic_ then holds nothing.
        playingMusic_.reset();
        music = preloaded->second.get();
    } else {
        playingMusic_.reset(Mix_LoadMUS(fullPath.c_str()));
        music = playingMusic_.get();
    }
    if (music == nullptr) {
        logTagged("audio", "cannot load music %s: %s", fullPath.c_str(), Mix_GetError());
        playingMusicPath_.clear();
        return false;
    }
    // For music the count is the number of plays, so 1 means once; -1 repeats without end.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logTagged("audio", "cannot play music %s: %s", fullPath.c_str(), Mix_GetError());
        playingMusicPath_.clear();
        return false;
    }
    playingMusicPath_ = fullPath;
    return true;
}

void SdlMixerAudioBackend::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    playingMusic_.reset();
    playingMusicPath_.clear();
}

void SdlMixerAudioBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

// Paused music still counts as playing. Music that does not loop stops counting when it reaches
// its end.
bool SdlMixerAudioBackend::isMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(toMixVolume(volume));
}

// Returns the cached chunk or loads it on first use. The pointer is borrowed: the cache owns the
// chunk until unloadEffect or the destructor frees it. A failed load is not cached, so the next
// request tries again.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto found = chunks_.find(fullPath);
    if (found != chunks_.end()) return found->second.get();
    ChunkPtr chunk(Mix_LoadWAV(fullPath.c_str()));
    if (!chunk) {
        logTagged("audio", "cannot load effect %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    // Taken before the move, which leaves chunk empty.
    Mix_Chunk* raw = chunk.get();
    chunks_.emplace(fullPath, std::move(chunk));
    return raw;
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& fullPath) {
    return open_ && chunkFor(fullPath) != nullptr;
}

void SdlMixerAudioBackend::unloadEffect(const std::string& fullPath) {
    auto found = chunks_.find(fullPath);
    if (found == chunks_.end()) return;
    // Freeing a chunk halts the channels that play it.
    chunks_.erase(found);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& fullPath, bool loop, float gain, float pan) {
    if (!open_) return 0;
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (chunk == nullptr) return 0;
    // The first -1 asks for any free channel. The last argument counts repeats, unlike for music:
    // 0 plays once, -1 loops forever.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelIds_.size())) {
        // Every channel busy: the effect is dropped, as a phone's sound pool does.
        return 0;
    }
    // The channel is known only once the effect has started, so volume and panning are set
    // afterwards. A channel keeps its old volume too.
    Mix_Volume(channel, toMixVolume(gain));
    // Equal loudness in the middle; the far side fades out towards a hard pan. Channels keep
    // their panning between effects, so every start sets it.
    const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.5f;
    // A pan of 0 gives 255 on both sides. A pan of 0.5 makes right 0.75, so the left side gets 128
    // and the right stays at 255; at -1 the right side gets 0.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(std::min(1.0f, 2.0f * (1.0f - right)) * 255.0f)),
                   static_cast<Uint8>(std::lround(std::min(1.0f, 2.0f * right) * 255.0f)));
    const unsigned id = nextId_++;
    // Overwrites the id of the effect that used the channel before, which makes that older id
    // stale.
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
    for (size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] == id) return static_cast<int>(channel);
    }
    return -1;
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const {
    // Id 0 is excluded because unused channels hold 0 and would match it. A finished effect keeps
    // its entry until the channel is reused, hence the Mix_Playing test below.
    const int channel = open_ && id != 0 ? channelOf(id) : -1;
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    // An id whose channel has moved on to a later effect no longer names anything.
    const int channel = open_ && id != 0 ? channelOf(id) : -1;
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

std::unique_ptr<AudioBackend> createSdlMixerAudioBackend() {
    auto backend = std::make_unique<SdlMixerAudioBackend>();
    // The failed backend is destroyed on this return, and its destructor releases what the
    // constructor had started.
    if (!backend->isOpen()) return nullptr;
    return backend;
}

// Never returns null: a device that cannot be opened and an unknown name both end in the null
// backend, with a log line.
std::unique_ptr<AudioBackend> createAudioBackend(std::string_view name) {
    if (name == "sdl") {
        if (auto backend = createSdlMixerAudioBackend()) return backend;
        logTagged("audio", "falling back to the silent backend");
        return std::make_unique<NullAudioBackend>();
    }
    if (name != "null") {
        // A string_view need not end in a null character, so the length is passed along.
        logTagged("audio", "unknown audio backend \"%.*s\", using null", static_cast<int>(name.size()),
                  name.data());
    }
    return std::make_unique<NullAudioBackend>();
}

} // namespace engine
