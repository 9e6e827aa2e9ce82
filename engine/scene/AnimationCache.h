#pragma once
// Frame animations by name, for scenes that build them once and play them often.
//
// The cache holds one reference to each animation. Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

#include <string>
#include <unordered_map>

namespace engine {

class AnimationCache {
public:
    static AnimationCache& getInstance();
    // Drops every animation (a fresh start for tests or a scene change).
    static void destroyInstance();

    // Stores the animation under the name, replacing one there. A null animation is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // The animation of the name, or null.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    size_t animationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;

    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

} // namespace engine
