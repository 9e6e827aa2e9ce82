// The shared effect services, from the shipped files: sounds by number, particle files, frame
// animations, and the shake.
#include "OverlayFixture.h"

#include "manager/AnimaFrameManager.h"
#include "manager/ParticleManager.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "scene/Shake.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace overlaytest {
namespace {

class EffectsTest : public OverlayTest {
protected:
    int musicStarts() {
        int n = 0;
        // Counts starts in the call log, since a restart of the same track would not show in
        // currentMusic.
        for (const auto& call : audio().calls()) n += call.kind == engine::AudioCall::Kind::PlayMusic ? 1 : 0;
        return n;
    }
    std::string fullPath(const std::string& file) {
        return engine::FileUtils::getInstance().fullPathForFilename(file);
    }
};

TEST_F(EffectsTest, MusicStartsOnlyWhenItChanges) {
    SimpleAudio* sound = SimpleAudio::getInstance();
    sound->playAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
    sound->playAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
    // Two requests for the same track make one start, because the second finds it already chosen.
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_NE(audio().currentMusic().find("sound/background.mp3"), std::string::npos);
    EXPECT_TRUE(audio().isMusicLooping());
    sound->playAudioEffect(SimpleAudio::AUDIO_END);
    EXPECT_NE(audio().currentMusic().find("sound/end.mp3"), std::string::npos);
    sound->playAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
    EXPECT_NE(audio().currentMusic().find("sound/background.mp3"), std::string::npos);
    // Background, end and background again: each change is a start, the repeated request at the
    // top is not.
    EXPECT_EQ(musicStarts(), 3);
    EXPECT_EQ(sound->getMusicState(), SimpleAudio::MUSIC_BACKGROUND);
}

TEST_F(EffectsTest, EffectsPlayOnceAndUnknownNumbersDoNothing) {
    SimpleAudio* sound = SimpleAudio::getInstance();
    // Numbers 2 to 11 are the effects. All are played first and checked afterwards, so an effect
    // started twice by another number would show up in the counts.
    for (int n = 2; n <= 11; ++n) sound->playAudioEffect(n);
    for (int n = 2; n <= 11; ++n) {
        const std::string file = SimpleAudio::fileOf(n);
        EXPECT_EQ(audio().countPlayedEffects(file), 1) << file;
        // The played count takes the short name, while the loaded check needs the full path.
        EXPECT_TRUE(audio().isEffectLoaded(fullPath(file))) << "preloaded " << file;
    }
    // The end track is music and is not loaded among the effects.
    EXPECT_FALSE(audio().isEffectLoaded(fullPath("sound/end.mp3")));
    // The size of the whole log is compared, so a call of any kind made for an unknown number
    // would fail the test, not just a played effect.
    const size_t calls = audio().calls().size();
    sound->playAudioEffect(0);
    sound->playAudioEffect(13);
    EXPECT_EQ(audio().calls().size(), calls);
}

TEST_F(EffectsTest, PausingAnyOtherNumberStopsEffectsAndLeavesTheMusic) {
    SimpleAudio* sound = SimpleAudio::getInstance();
    sound->playAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
    sound->playAudioEffect(SimpleAudio::AUDIO_CLICK);
    // Without an effect under way the check after the pause would pass for nothing.
    ASSERT_FALSE(audio().playingEffects().empty());
    sound->pauseAudioEffect(SimpleAudio::AUDIO_CLICK);
    EXPECT_TRUE(audio().playingEffects().empty());
    EXPECT_FALSE(audio().isMusicPaused());
    sound->pauseAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
    EXPECT_TRUE(audio().isMusicPaused());
    // Resuming by an effect's number leaves the music paused; it takes the background's number to
    // bring it back.
    sound->resumeAudioEffect(SimpleAudio::AUDIO_CLICK);
    EXPECT_TRUE(audio().isMusicPaused());
    sound->resumeAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_EQ(sound->getMusicState(), SimpleAudio::MUSIC_BACKGROUND) << "pausing does not change it";
}

TEST_F(EffectsTest, VolumesOfZeroAreStoredAndReadBackAfterARestart) {
    SimpleAudio::getInstance()->setVolume(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getEffectsVolume(), 0.0f);
    // A new process: fresh managers over the same store.
    SimpleAudio::destroyInstance();
    UserDataManager::destory();
    EXPECT_FLOAT_EQ(UserDataManager::getInstance()->getUserBackgroundAudioVolume(), 0.0f);
    // A fresh SimpleAudio reports 0.5 although 0 is stored: making the instance does not read the
    // store, loadVolume does.
    EXPECT_FLOAT_EQ(SimpleAudio::getInstance()->getBackgroundVolume(), 0.5f);
    SimpleAudio::getInstance()->setVolume(0.3f, 0.7f);
    // Moves the engine's volume away from 0.3, so the value checked below can come from nowhere
    // but loadVolume.
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(1.0f);
    SimpleAudio::getInstance()->loadVolume();
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
}

TEST_F(EffectsTest, EveryShippedParticleFileIsReadOnceAndBurstsAndGoes) {
    ParticleManager* particles = ParticleManager::getInstance();
    // Getting the manager has already read the whole list of twelve, before any burst is asked
    // for.
    EXPECT_EQ(particles->getFileReadCount(), 12);
    // An empty scene of its own lets the last check demand that no child is left.
    engine::Scene* stage = engine::Scene::create();
    director()->replaceScene(stage);
    frames(1);
    const char* files[] = {"particle/blue.plist", "particle/bomb.plist", "particle/gray.plist",
                           "particle/life.plist", "particle/pink.plist", "particle/purple.plist",
                           "particle/red.plist", "particle/salmonpink.plist", "particle/skyblue.plist",
                           "particle/yellow.plist", "particle/skill_dld.plist", "particle/skill_bigbomb.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(particles->isLoaded(file));
        EXPECT_TRUE(particles->getValueMapByFileName(file).isDict());
        engine::ParticleSystemQuad* burst = particles->createParticle(file, 270, 480);
        ASSERT_NE(burst, nullptr);
        EXPECT_NE(burst->getTexture(), nullptr);
        stage->addChild(burst);
        // A few frames let the burst emit; straight after creation it may hold no particles yet.
        frames(3);
        EXPECT_GT(burst->getParticleCount(), 0u);
    }
    EXPECT_EQ(particles->getFileReadCount(), 12) << "every burst served from memory";
    // Bursts remove themselves once they are over.
    seconds(6);
    EXPECT_TRUE(stage->getChildren().empty());
}

TEST_F(EffectsTest, AFileOutsideTheListIsReadOnceAndAMissingOneIsEmpty) {
    ParticleManager* particles = ParticleManager::getInstance();
    EXPECT_TRUE(particles->getValueMapByFileName("plist/frame.plist").isDict());
    // Twelve from the list plus this one make 13, and asking again below must leave it there.
    EXPECT_EQ(particles->getFileReadCount(), 13);
    particles->getValueMapByFileName("plist/frame.plist");
    EXPECT_EQ(particles->getFileReadCount(), 13);
    EXPECT_FALSE(particles->getValueMapByFileName("particle/none.plist").isDict());
    engine::ParticleSystemQuad* nothing = particles->createParticle("particle/none.plist", 0, 0);
    // A missing file still gives a particle system, one without particles, so callers get an
    // object and not null.
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->getParticleCount(), 0u);
}

TEST_F(EffectsTest, ColoursBurstWithTheirOwnFiles) {
    EXPECT_STREQ(ParticleManager::getParticleFileByColor(0), "particle/skyblue.plist");
    EXPECT_STREQ(ParticleManager::getParticleFileByColor(3), "particle/purple.plist");
    EXPECT_STREQ(ParticleManager::getParticleFileByColor(7), "particle/blue.plist");
    // A colour outside the range falls back to the file of colour 0.
    EXPECT_STREQ(ParticleManager::getParticleFileByColor(-1), "particle/skyblue.plist");
}

TEST_F(EffectsTest, EveryAnimationIsBuiltFromItsNumberedFrames) {
    // The animations are put together from cached frames, so the sheet has to be loaded before the
    // first getAnimate.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/frame.plist");
    struct Expected {
        const char* name;
        size_t frames;
        float delay;
    };
    // Name prefix, number of frames and seconds per frame; each must match the animation the
    // manager builds for that prefix.
    const Expected all[] = {{"Comp_", 9, 0.05f}, {"new", 9, 0.06f}, {"xuan", 17, 0.1f}, {"loading", 8, 0.05f}, {"tixing", 25, 0.05f}, {"dianji_", 15, 0.05f}, {"huadong_", 8, 0.1f}, {"libao_", 11, 0.1f}};
    AnimaFrameManager* animations = AnimaFrameManager::getInstance();
    for (const Expected& e : all) {
        SCOPED_TRACE(e.name);
        engine::Animate* animate = animations->getAnimate(e.name);
        ASSERT_NE(animate, nullptr);
        EXPECT_EQ(animate->getAnimation()->getFrameCount(), e.frames);
        EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), e.delay);
        EXPECT_EQ(animate->getAnimation()->getLoops(), 1u);
    }
    // The frame number is padded to two digits: 3 becomes 03, while 12 stays as it is.
    EXPECT_EQ(AnimaFrameManager::frameName("xuan", 3), "xuan03.png");
    EXPECT_EQ(AnimaFrameManager::frameName("xuan", 12), "xuan12.png");
    EXPECT_EQ(animations->getAnimate("nothing"), nullptr);

    // A clone plays on a sprite and ends on the last frame.
    engine::Scene* stage = engine::Scene::create();
    director()->replaceScene(stage);
    frames(1);
    engine::Sprite* sprite = engine::Sprite::create();
    stage->addChild(sprite);
    sprite->runAction(animations->getAnimate("new")->clone());
    // Nine frames of 0.06 seconds take 0.54, so 0.6 is just past the end.
    seconds(0.6f);
    // Compares the frame objects themselves, so a similar picture from another frame would not
    // pass.
    EXPECT_EQ(sprite->getSpriteFrame(), animations->getAnimate("new")->getAnimation()->getFrames().back().get());

    AnimaFrameManager::destory();
    EXPECT_NE(AnimaFrameManager::getInstance()->getAnimate("new"), nullptr) << "made again on use";
}

TEST_F(EffectsTest, AShakeJittersWithinItsStrengthAndPutsTheNodeBack) {
    engine::Scene* stage = engine::Scene::create();
    director()->replaceScene(stage);
    frames(1);
    engine::Node* node = engine::Node::create();
    node->setPosition(100, 200);
    stage->addChild(node);
    node->runAction(Shake::create(0.2f, 10.0f, 4.0f));
    bool moved = false;
    // Eleven frames at sixty a second are about 0.18 seconds, still inside the shake's 0.2. The
    // three frames after the loop carry it past the end.
    for (int i = 0; i < 11; ++i) {
        frames(1);
        const engine::Vec2 p = node->getPosition();
        EXPECT_LE(std::fabs(p.x - 100), 10.0f);
        EXPECT_LE(std::fabs(p.y - 200), 4.0f);
        // One frame off the start is enough, since a random offset may by chance be nothing in
        // some frames.
        moved = moved || p != engine::Vec2(100, 200);
    }
    EXPECT_TRUE(moved);
    frames(3);
    // Exact equality is meant: a shake that added up its offsets would leave a small drift behind.
    EXPECT_EQ(node->getPosition(), engine::Vec2(100, 200));

    // Stopped early, it leaves the node exactly where it started.
    node->runAction(Shake::create(1.0f, 10.0f));
    // Five frames are less than a tenth of the one second asked for, so the stop comes in
    // mid-shake.
    frames(5);
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), engine::Vec2(100, 200));
}

TEST_F(EffectsTest, ShakeCopiesAndRandomNumbersStayInTheirRange) {
    Shake* shake = Shake::create(0.3f, 7.0f, 2.0f);
    // A reversed shake keeps the same length and strengths as a plain copy, so both go through the
    // same checks.
    for (Shake* copy : {shake->clone(), shake->reverse()}) {
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
        EXPECT_FLOAT_EQ(copy->getStrengthX(), 7.0f);
        EXPECT_FLOAT_EQ(copy->getStrengthY(), 2.0f);
    }
    // A fixed seed makes the 10000 draws the same on each run, so the range checks cannot fail now
    // and then.
    Shake::seedRandom(42);
    float low = 1.0f;
    float high = -1.0f;
    std::vector<float> first;
    for (int i = 0; i < 10000; ++i) {
        const float value = Shake::randomBetween(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        // The range is half open: -1 may come up, 1 may not.
        ASSERT_LT(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
        // Keeps the first five draws, to be compared once the seed has been set again.
        if (i < 5) first.push_back(value);
    }
    // With values spread evenly over a width of 2, about 50 of the 10000 draws should fall within
    // 0.01 of either end, so the whole range is shown to be used.
    EXPECT_LT(low, -0.99f);
    EXPECT_GT(high, 0.99f);
    Shake::seedRandom(42);
    for (float value : first) EXPECT_EQ(Shake::randomBetween(-1.0f, 1.0f), value) << "the same seed repeats";
}

} // namespace
} // namespace overlaytest
