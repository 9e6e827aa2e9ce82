#pragma once
// Plays a frame animation on a sprite: over the animation's duration (× its loops) the sprite
// shows frame i of n for the progress after i / n up to (i + 1) / n, so each frame is on screen
// for its delay and the last frame is shown at the end. With the
// animation's restore flag the sprite gets its previous frame back when the action stops.
//
// The target must be a Sprite; on any other node the action runs its time and changes nothing
// (with an assertion line). Clones share the animation. Reference counted; `create` hands out
// autoreleased actions, or null for a null animation.

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // The index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Animate* clone() const override;
    // The frames in reverse order, same timing.
    Animate* reverse() const override;

protected:
    Animate() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;          // the target, when it is a sprite
    RefPtr<SpriteFrame> originalFrame_; // for the restore flag
    int currentFrame_ = -1;
    unsigned int executedLoops_ = 0;
};

} // namespace engine
