#include "autoplay/ReplayRecorder.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

#include <climits>

namespace {
// Asked before every other listener.
constexpr int kRecorderPriority = INT_MIN + 1;
} // namespace

ReplayRecorder::~ReplayRecorder() { stop(); }

long ReplayRecorder::currentFrame() const {
    return static_cast<long>(engine::Director::getInstance()->getTotalFrames() - startFrame_);
}

void ReplayRecorder::start(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds) {
    stop();
    replay_ = Replay();
    replay_.player = player;
    replay_.startSeconds = startSeconds;
    replay_.frameSeconds = frameSeconds;
    engine::Director* director = engine::Director::getInstance();
    startFrame_ = director->getTotalFrames();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Claims every touch to hear its end, but never swallows it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        record(ReplayTouch::BEGAN, touch->getLocation().x, touch->getLocation().y);
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        record(ReplayTouch::MOVED, touch->getLocation().x, touch->getLocation().y);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        record(ReplayTouch::ENDED, touch->getLocation().x, touch->getLocation().y);
    };
    listener->onTouchCancelled = listener->onTouchEnded;
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, kRecorderPriority);
    listener_ = listener;
}

void ReplayRecorder::stop() {
    if (listener_ == nullptr) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    const long ran = currentFrame();
    const long lastTouch = replay_.touches.empty() ? 0 : replay_.touches.back().frame + 1;
    replay_.frames = ran > lastTouch ? ran : lastTouch;
}

void ReplayRecorder::record(ReplayTouch::Phase phase, float x, float y) {
    ReplayTouch touch;
    touch.frame = currentFrame();
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    replay_.touches.push_back(touch);
}
