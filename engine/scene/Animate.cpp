#include "engine/scene/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (animation == nullptr) return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    ENGINE_ASSERT(sprite_ != nullptr, "Animate needs a sprite as its target");
    originalFrame_ = nullptr;
    if (sprite_ != nullptr && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite_->getSpriteFrame();
    currentFrame_ = -1;
    executedLoops_ = 0;
}

void Animate::update(float progress) {
    if (sprite_ == nullptr) return;
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    // Frame i of n owns the progress span (i / n, (i + 1) / n], and frame 0 also progress 0.
    // The first step of an action already carries a frame's time, so with this split every
    // frame is shown for the same number of steps and the first one is never skipped.
    // The small slack keeps a boundary that rounding put a hair above its value in its span.
    constexpr float kSlack = 1e-4f;
    auto spanIndex = [](float value, int spans) {
        if (value <= kSlack) return 0;
        return std::clamp(static_cast<int>(std::ceil(value * static_cast<float>(spans) - kSlack)) - 1, 0, spans - 1);
    };
    const unsigned int loops = std::max(1u, animation_->getLoops());
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    const auto loop = static_cast<unsigned int>(spanIndex(clamped, static_cast<int>(loops)));
    if (loop > executedLoops_) {
        executedLoops_ = loop;
        currentFrame_ = -1; // a new pass starts from the first frame
    }
    const float within = clamped * static_cast<float>(loops) - static_cast<float>(loop);
    const int count = static_cast<int>(frames.size());
    const int index = spanIndex(within, count);
    if (index != currentFrame_) {
        sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].get());
        currentFrame_ = index;
    }
}

void Animate::stop() {
    if (sprite_ != nullptr && originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

Animate* Animate::clone() const { return Animate::create(animation_.get()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it) frames.push_back(it->get());
    Animation* reversed = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    if (reversed == nullptr) return nullptr;
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

} // namespace engine
