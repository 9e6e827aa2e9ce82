/*
 * Turns sound numbers into calls on the engine's audio player. A number is first sorted into music
 * or effect, then fileOf supplies its file; music also passes through startMusic, which remembers
 * the current track. Preloading, playing and unloading of effects share the range AUDIO_CLICK to
 * AUDIO_USE_SKILL, so a new effect has to be numbered inside it.
 */
#include "manager/SimpleAudio.h"

#include "manager/GameState.h"
#include "manager/EffectFiles.h"

#include "manager/UserDataManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"

#include <memory>

namespace {

// fileOf indexes this table with type - 1 and no further check, so its size must equal the highest
// number: sound 12 reads entry 11, the last one.
static_assert(effectfiles::SOUNDS.size() == SimpleAudio::AUDIO_END, "one file for every sound number");

bool isEffect(int type) {
    return type >= SimpleAudio::AUDIO_CLICK && type <= SimpleAudio::AUDIO_USE_SKILL;
}

engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

} // namespace

SimpleAudio* SimpleAudio::getInstance() {
    return GameState::get().getOrMake<SimpleAudio>(GameSlot::AUDIO, [] {
        // The audio player and the file search outlive the instance, whose destruction unloads
        // the effects: made first, they are destroyed after the game state at exit.
        engine::FileUtils::getInstance();
        engine::AudioEngine::getInstance();
        return std::unique_ptr<SimpleAudio>(new SimpleAudio());
    });
}

void SimpleAudio::destroyInstance() { GameState::get().reset(GameSlot::AUDIO); }

std::string SimpleAudio::fileOf(int type) {
    if (type < AUDIO_BACKGROUND || type > AUDIO_END) return {};
    return effectfiles::SOUNDS[static_cast<size_t>(type - 1)].file;
}

SimpleAudio::SimpleAudio() {
    // The end music is not preloaded: it plays once per game, after the loss.
    audio().preloadBackgroundMusic(fileOf(AUDIO_BACKGROUND));
    for (int type = AUDIO_CLICK; type <= AUDIO_USE_SKILL; ++type) audio().preloadEffect(fileOf(type));
}

SimpleAudio::~SimpleAudio() {
    for (int type = AUDIO_CLICK; type <= AUDIO_USE_SKILL; ++type) audio().unloadEffect(fileOf(type));
}

void SimpleAudio::startMusic(MusicState state, int type) {
    // pauseAudioEffect leaves musicState alone, so a paused track is continued by
    // resumeAudioEffect and not by asking to play it again.
    if (musicState == state) return;
    musicState = state;
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic(fileOf(type), true);
}

void SimpleAudio::playAudioEffect(int type) {
    if (type == AUDIO_BACKGROUND) {
        startMusic(MUSIC_BACKGROUND, type);
    } else if (type == AUDIO_END) {
        startMusic(MUSIC_END, type);
    } else if (isEffect(type)) {
        audio().playEffect(fileOf(type), false, 1.0f, 0.0f, 1.0f);
    }
}

void SimpleAudio::pauseAudioEffect(int type) {
    if (type == AUDIO_BACKGROUND) {
        audio().pauseBackgroundMusic();
    } else {
        // Effects are stopped rather than paused, which is why resumeAudioEffect has nothing to do
        // for them.
        audio().stopAllEffects();
    }
}

void SimpleAudio::resumeAudioEffect(int type) {
    if (type == AUDIO_BACKGROUND) audio().resumeBackgroundMusic();
}

void SimpleAudio::setVolume(float music, float effects) {
    // The fields are set first because loadVolume takes its values from them.
    backgroundVolume = music;
    otherEffectVolume = effects;
    loadVolume();
    UserDataManager::getInstance()->setUserBackgroundAudioVolume(music);
}

void SimpleAudio::loadVolume() {
    audio().setBackgroundMusicVolume(backgroundVolume);
    audio().setEffectsVolume(otherEffectVolume);
}
