/*
 * Keeps animations alive by name through counted references in one shared map, until their entries
 * are replaced or erased.
 */
#include "engine/scene/AnimationCache.h"

namespace engine {

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache cache;
    return cache;
}

// Only the map is emptied; references from getInstance stay valid.
void AnimationCache::destroyInstance() { getInstance().animations_.clear(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation == nullptr) return;
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto found = animations_.find(name);
    // The pointer is borrowed: retain it to outlast the entry.
    return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

} // namespace engine
