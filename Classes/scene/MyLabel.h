#pragma once
// A text label that shows a number and, given a new target, counts towards it a step at a
// time instead of jumping, optionally swelling while it counts. Mode 1 counts a time down
// instead, shown as hours, minutes and seconds. The top strip, the end-of-game panel and the
// skill shop use it.
//
// Counting steps change the text often; the engine label draws its digits from a glyph
// cache, so a changed number costs little.
//
// Ownership: a reference-counted engine node, handed out autoreleased. The finish callback's
// target is not owned: it must outlive the count (in practice it is an ancestor node).
// Main thread only.

#include "engine/scene/Label.h"

#include <functional>
#include <string>

class MyLabel : public engine::Label {
public:
    enum ModeType {
        MODE_COUNT = 0, // count towards the target
        MODE_TIME = 1,  // count the target down a second per step, shown as hh:mm:ss
    };

    // A counting label of the text; null when the font file does not exist. A font that
    // exists but cannot be used gives a label that never counts.
    static MyLabel* createWithTTF(const std::string& text, const std::string& fontFile,
                                  float fontSize,
                                  const engine::Size& dimensions = engine::Size::ZERO,
                                  engine::TextHAlignment hAlignment = engine::TextHAlignment::LEFT,
                                  engine::TextVAlignment vAlignment = engine::TextVAlignment::TOP);
    // Prefer createWithTTF.
    MyLabel() = default;
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                             engine::TextVAlignment vAlignment);
    using engine::Label::init;

    virtual bool getEnlarge() const { return enlarge_; }
    virtual void setEnlarge(bool enlarge) { enlarge_ = enlarge; }
    virtual const std::string& getPrefix() const { return prefix_; }
    virtual void setPrefix(const std::string& prefix) { prefix_ = prefix; }
    virtual ModeType getMode() const { return mode_; }
    virtual void setMode(ModeType mode) { mode_ = mode; }
    virtual float getGapSecond() const { return gapSecond_; }
    virtual void setGapSecond(float seconds) { gapSecond_ = seconds; }

    // A new target; the counting direction follows from the number shown now.
    void setScore(int target);
    // The target.
    int getScore() const;
    // The step per counting step (its sign is set by setScore).
    void setIncreaseSpeed(int speed) { increaseSpeed_ = speed; }
    void setScaleInterval(float seconds) { scaleInterval_ = seconds; }
    // Counting steps on or off.
    void autoIncrease(bool on) { autoIncreasing_ = on; }
    bool isCounting() const { return counting_; }
    // The most room the label may fill while it swells (its parent's points): the swell stops
    // short of twice the size when that would reach past the room, so a swollen score never
    // covers its neighbours. Size::ZERO (the default): no bound, the full swell.
    void setSwellRoom(const engine::Size& room) { swellRoom_ = room; }
    // The scale the label swells to now: 2, or less as the room bounds it (never below 1).
    float swellScale() const;
    // Called when a count lands on its target.
    void setFinishCallback(std::function<void()> callback) { finishCallback_ = std::move(callback); }
    template <class T>
    void setFinishCallback(void (T::*callback)(), T* target) {
        if (callback == nullptr || target == nullptr) {
            finishCallback_ = nullptr;
            return;
        }
        finishCallback_ = [callback, target]() { (target->*callback)(); };
    }

    void update(float dt) override;

private:
    // The number the text shows: the text without the first occurrence of the prefix, read
    // as a decimal number (0 when it is not one).
    int shownNumber() const;
    bool reached(int target, int shown) const;

    bool enlarge_ = true;
    std::string prefix_;
    ModeType mode_ = MODE_COUNT;
    float gapSecond_ = 0.0f;
    bool counting_ = false;
    int increaseSpeed_ = 1;
    std::function<void()> finishCallback_;
    bool countingUp_ = true;
    std::string targetText_;
    float scaleInterval_ = 0.1f;
    bool autoIncreasing_ = true;
    float elapsed_ = 0.0f;
    engine::Size swellRoom_;
    // The scale of the swell under way, fixed when it starts.
    float currentSwell_ = 2.0f;
};
