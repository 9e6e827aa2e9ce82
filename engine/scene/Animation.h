#pragma once
// A frame animation: sprite frames shown one after the other, each for delayPerUnit seconds,
// played loops times. The Animate action plays one on a sprite; the animation cache keeps them
// by name.
//
// Reference counted; `create` functions hand out autoreleased animations that retain their
// frames. Main thread only.

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
public:
    static Animation* create();
    // Null frames in the list are skipped (with an assertion line).
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops = 1);
    // The frames prefix + "01.png", prefix + "02.png", ... prefix + count (two digits at least,
    // "10.png" from ten on) from the sprite-frame cache: the numbering the game's animation
    // pictures use. A missing frame is logged and left out; no frame at all gives an empty
    // animation, never null.
    static Animation* createWithNumberedFrames(const std::string& prefix, int count,
                                               float delayPerUnit, unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame from a picture file (through the texture cache); false when it cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& filename);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    size_t getFrameCount() const { return frames_.size(); }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay < 0.0f ? 0.0f : delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    // One pass through the frames.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }
    void setLoops(unsigned int loops) { loops_ = loops; }
    unsigned int getLoops() const { return loops_; }
    // Put the sprite's previous frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // A new animation sharing the frames, autoreleased.
    Animation* clone() const;

protected:
    Animation() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    bool init() { return true; }

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
