#include "manager/AnimaFrameManager.h"

#include "manager/GameState.h"

#include "engine/base/Log.h"
#include "engine/scene/Animation.h"

#include <cstdio>
#include <memory>

namespace {

struct AnimaRecipe {
    const char* name;
    int frames;
    float secondsPerFrame;
};

// Built when the manager is made.
const AnimaRecipe kAnimations[] = {
    {"Comp_", 9, 0.05f},    // the life-cell cancellation
    {"new", 9, 0.06f},      // the new-best-score mark at game end
    {"xuan", 17, 0.1f},     // the welcome screen
    {"loading", 8, 0.05f},  // the rank board while loading
    {"tixing", 25, 0.05f},  // the welcome screen
    {"dianji_", 15, 0.05f}, // the shooting guide
    {"huadong_", 8, 0.1f},  // the skill guide and the shop's finger
    {"libao_", 11, 0.1f},   // the end-of-game panel's gift box
};

} // namespace

AnimaFrameManager* AnimaFrameManager::getInstance() {
    return GameState::get().getOrMake<AnimaFrameManager>(GameSlot::ANIMATIONS, [] { return std::unique_ptr<AnimaFrameManager>(new AnimaFrameManager()); });
}

void AnimaFrameManager::destory() { GameState::get().reset(GameSlot::ANIMATIONS); }

AnimaFrameManager::AnimaFrameManager() {
    for (const AnimaRecipe& recipe : kAnimations) {
        loadAnima(recipe.name, recipe.frames, recipe.secondsPerFrame);
    }
}

AnimaFrameManager::~AnimaFrameManager() = default;

std::string AnimaFrameManager::frameName(const std::string& name, int index) {
    char digits[16] = {};
    std::snprintf(digits, sizeof digits, index <= 9 ? "0%d.png" : "%d.png", index);
    return name + digits;
}

void AnimaFrameManager::loadAnima(const std::string& name, int count, float delay) {
    // The engine's numbered frames follow the same naming as frameName.
    engine::Animation* animation = engine::Animation::createWithNumberedFrames(name, count, delay, 1);
    engine::Animate* animate = engine::Animate::create(animation);
    if (animate == nullptr) {
        engine::log("AnimaFrameManager: could not build the animation %s", name.c_str());
        return;
    }
    if (animation->getFrameCount() != static_cast<size_t>(count)) {
        engine::log("AnimaFrameManager: %s has %zu of its %d frames in the frame cache", name.c_str(),
                    animation->getFrameCount(), count);
    }
    animates[name] = animate;
}

engine::Animate* AnimaFrameManager::getAnimate(const std::string& name) const {
    auto found = animates.find(name);
    return found == animates.end() ? nullptr : found->second.get();
}
