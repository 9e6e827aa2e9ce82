/*
 * Animates a number label from its scheduled update. setScore stores only the target and the
 * direction; update then swells the label, steps the number, lands on the target and shrinks the
 * label again. The current number is not kept in a field but read back from the displayed text, so
 * that text must stay in the form of prefix plus number.
 */
#include "scene/MyLabel.h"

#include "platform/TimeUtils.h"

#include "engine/action/Actions.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/CreateNode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Marks the label's own scale action, so a new swell or shrink can stop the previous one instead
// of competing with it over the scale.
constexpr int kScaleActionTag = 0x3CA1;
constexpr float kSwellScale = 2.0f;
// Used as a share of the full swell: 1.9 / 2 is 95%, so a swell limited to 1.5 lets the number
// move from a scale of 1.425.
constexpr float kSwollenEnough = 1.9f;
} // namespace

MyLabel* MyLabel::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                engine::TextVAlignment vAlignment) {
    return engine::createNodeWith<MyLabel>([&](MyLabel& label) {
        return label.initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool MyLabel::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                          const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                          engine::TextVAlignment vAlignment) {
    if (!engine::Label::init()) return false;
    if (engine::FileUtils::getInstance().fullPathForFilename(fontFile).empty()) return false;
    // A font that exists but cannot be used leaves a label that never counts.
    if (!setTTFConfig(engine::TTFConfig(fontFile, fontSize, engine::GlyphCollection::DYNAMIC))) return true;
    setAlignment(hAlignment, vAlignment);
    setDimensions(dimensions.width, dimensions.height);
    setString(text);
    // Anchored at the middle of the left edge, the label grows to the right as digits are added or
    // the scale rises.
    setAnchorPoint(engine::Vec2(0, 0.5f));
    // The starting text is its own target, so a new label is at rest until setScore is called.
    targetText_ = text;
    enlarge_ = true;
    prefix_.clear();
    mode_ = MODE_COUNT;
    gapSecond_ = 0;
    counting_ = false;
    increaseSpeed_ = 1;
    countingUp_ = true;
    scaleInterval_ = 0.1f;
    autoIncreasing_ = true;
    elapsed_ = 0;
    scheduleUpdate();
    return true;
}

int MyLabel::getScore() const { return std::atoi(targetText_.c_str()); }

int MyLabel::shownNumber() const {
    std::string shown = getString();
    if (!prefix_.empty()) {
        const size_t at = shown.find(prefix_);
        if (at != std::string::npos) shown.erase(at, prefix_.size());
    }
    return std::atoi(shown.c_str());
}

// With 40 shown and a speed of -5, a target of 100 turns the speed to +5. A target equal to the
// shown number takes the downward branch, where reached is true at once.
void MyLabel::setScore(int target) {
    targetText_ = std::to_string(target);
    const int magnitude = increaseSpeed_ < 0 ? -increaseSpeed_ : increaseSpeed_;
    if (shownNumber() < target) {
        countingUp_ = true;
        increaseSpeed_ = magnitude;
    } else {
        countingUp_ = false;
        increaseSpeed_ = -magnitude;
    }
}

// Passing the target counts as reaching it, since a step larger than 1 can jump over it.
bool MyLabel::reached(int target, int shown) const {
    return (countingUp_ && target <= shown) || (!countingUp_ && target >= shown);
}

void MyLabel::update(float dt) {
    if (!autoIncreasing_) return;
    elapsed_ += dt;
    if (elapsed_ < gapSecond_) return;
    // Subtracting the gap instead of clearing the timer carries the excess over: with a gap of 1
    // s, 1.02 s leaves 0.02 s towards the next step.
    elapsed_ -= gapSecond_;

    if (mode_ == MODE_TIME) {
        int remaining = getScore();
        if (remaining > 0) {
            remaining -= 1;
            // The target itself is the remaining time here, so each step lowers it by one second.
            setScore(remaining);
        } else {
            remaining = 0;
        }
        setString(prefix_ + parseSecToString(remaining));
        return;
    }
    const int target = getScore();
    int shown = mode_ == MODE_COUNT ? shownNumber() : 0;
    if (reached(target, shown)) {
        if (counting_ && enlarge_) {
            stopActionByTag(kScaleActionTag);
            runAction(engine::ScaleTo::create(scaleInterval_, 1.0f))->setTag(kScaleActionTag);
        }
        // Clearing the flag makes the shrink run once; later updates with the same target do
        // nothing.
        counting_ = false;
        return;
    }
    if (!counting_) {
        counting_ = true;
        if (enlarge_) {
            stopActionByTag(kScaleActionTag);
            currentSwell_ = swellScale();
            runAction(engine::ScaleTo::create(scaleInterval_, currentSwell_))->setTag(kScaleActionTag);
        }
    }
    // The number changes only once the label has nearly finished swelling.
    if (enlarge_ && getScale() < currentSwell_ * kSwollenEnough / kSwellScale) return;
    shown += increaseSpeed_;
    if (reached(target, shown)) {
        // The exact target is written, not the stepped value: 98 plus 5 gives 103, but a target of
        // 100 shows 100.
        setString(prefix_ + targetText_);
        // counting_ is still true here, so a callback that sets a further target continues the
        // count without a new swell.
        if (finishCallback_) finishCallback_();
        return;
    }
    if (mode_ == MODE_COUNT) setString(prefix_ + std::to_string(shown));
    // A number that gained a digit while swollen may no longer fit the room: shrink to it.
    if (enlarge_ && swellScale() < getScale()) {
        stopActionByTag(kScaleActionTag);
        currentSwell_ = swellScale();
        setScale(currentSwell_);
    }
}

// A room of 150 x 60 around a text of 100 x 30 allows the smaller of 1.5 and 2, so 1.5. A text
// wider than the room would give less than 1 and is held at 1.
float MyLabel::swellScale() const {
    const engine::Size content = getContentSize();
    if (swellRoom_.width <= 0 || swellRoom_.height <= 0 || content.width <= 0 || content.height <= 0) return kSwellScale;
    const float fits = std::min(swellRoom_.width / content.width, swellRoom_.height / content.height);
    return std::clamp(fits, 1.0f, kSwellScale);
}
