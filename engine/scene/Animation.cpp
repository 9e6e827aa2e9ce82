/*
 * Builds animations from ready-made frames, from numbered names in the sprite-frame cache or from
 * picture files, and copies them. The numbered factory only collects frames and hands them to
 * createWithSpriteFrames. Both factories and the file loader append through addSpriteFrame, so its
 * null check covers them all, while clone copies the finished list directly.
 */
#include "engine/scene/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdio>

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops) {
    Animation* animation = create();
    if (animation == nullptr) return nullptr;
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::createWithNumberedFrames(const std::string& prefix, int count,
                                               float delayPerUnit, unsigned int loops) {
    // These are plain pointers; the frames are retained only once addSpriteFrame puts them into
    // the new animation's RefPtr list.
    std::vector<SpriteFrame*> frames;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // A count of zero or less skips the loop and leads to an empty animation.
    for (int number = 1; number <= count; ++number) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%02d.png", number);
        const std::string name = prefix + suffix;
        if (SpriteFrame* frame = cache.getSpriteFrameByName(name)) {
            frames.push_back(frame);
        } else {
            log("animation %s: no frame named %s", prefix.c_str(), name.c_str());
        }
    }
    return createWithSpriteFrames(frames, delayPerUnit, loops);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    ENGINE_ASSERT(frame != nullptr, "animation frame must not be null");
    // Keeping null out of frames_ means getDuration counts real frames only.
    if (frame != nullptr) frames_.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    SpriteFrame* frame = SpriteFrame::create(filename);
    if (frame == nullptr) return false;
    addSpriteFrame(frame);
    return true;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    if (copy == nullptr) return nullptr;
    // This copies the list of references, so frames added to the copy later do not appear in the
    // source.
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

} // namespace engine
