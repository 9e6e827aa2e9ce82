#pragma once
// The game's frame animations, built once from the numbered pictures of the sprite-frame
// cache and handed out by name: frame i of animation N is the picture N + "0i.png" for i up
// to 9 and N + "i.png" from 10 on. Each is a one-shot animate action; callers run clones of it
// (wrapped in a repeat to loop).
//
// The pictures must be in the frame cache ("plist/frame.plist") before the manager is made.
// A process-wide instance made on first use, living to the end of the program unless
// destory() deletes it. Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/scene/Animate.h"

#include <map>
#include <string>

class AnimaFrameManager {
public:
    static AnimaFrameManager* getInstance();
    // Releases every stored action and deletes the manager.
    // Spelled as the game requires.
    static void destory();

    // The stored action of the name, or null for a name that is not stored. Run clones of it.
    engine::Animate* getAnimate(const std::string& name) const;

    // The frame-cache picture name of frame index (1-based) of the animation.
    static std::string frameName(const std::string& name, int index);

    AnimaFrameManager(const AnimaFrameManager&) = delete;
    AnimaFrameManager& operator=(const AnimaFrameManager&) = delete;
    ~AnimaFrameManager();

private:
    AnimaFrameManager();
    // Gathers frames 1..count from the frame cache into a one-shot animation with the delay
    // per frame and stores its animate action under the name.
    void loadAnima(const std::string& name, int count, float delay);

    std::map<std::string, engine::RefPtr<engine::Animate>> animates;
};
