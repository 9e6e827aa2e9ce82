#pragma once
// The bar along the bottom edge that fills with the energy earned by combos. Once the energy
// it shows exceeds what one use of the chosen skill costs, it blinks: the skill can be fired.
// The skill bar creates it, fires the skill and pays the energy; the combo counter raises its
// target through the rules' outlet, with which the bar registers while it is on stage.
//
// Each frame the shown energy moves one point towards the energy owned (ten points when it
// drains after a use), and the bar's width follows it.
//
// Ownership: a reference-counted engine node, handed out autoreleased. Main thread only.

#include "manager/RulesOutlet.h"
#include "manager/SkillManager.h"

#include "engine/scene/Scale9Sprite.h"

#include <string>

class EnergyBar : public engine::Scale9Sprite, public IRulesEnergyBar {
public:
    // A bar from the frame powering the skill; its cost is the "energy" value of the skill
    // table row of the chosen skill (Constant::sType). Null, with a log line, when the
    // nine-slice sprite could not be made.
    static EnergyBar* createWithSpriteFrameName(const std::string& frameName,
                                                SkillManager::SkillType type);
    // Prefer createWithSpriteFrameName.
    EnergyBar() = default;
    bool initWithFrameName(const std::string& frameName, SkillManager::SkillType type);
    using engine::Scale9Sprite::init;

    virtual float getPercent() const { return percent_; }
    virtual void setPercent(float percent) { percent_ = percent; }
    virtual bool getFull() const { return full_; }
    virtual void setFull(bool full) { full_ = full; }

    void setMaxIntegral(int value) { maxIntegral_ = value; }
    int getMaxIntegral() const { return maxIntegral_; }
    // The energy owned; stored capped at the maximum.
    int getAimIntegral() const override { return aimIntegral_; }
    void setAimIntegral(int value) override;
    // The energy drawn now.
    int getShownIntegral() const { return shownIntegral_; }
    int getCostEnergy() const { return costEnergy_; }
    SkillManager::SkillType getSkillType() const { return skillType_; }
    // Whole uses the shown energy pays for.
    int getUseCount() const { return useCount_; }

    // The full signal: the use-skill sound and a blink of 10 a second, forever.
    void fullEnergy();
    // Shows another frame (the colour of the next shot), with default insets.
    void setCurFrame(engine::SpriteFrame* frame);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

private:
    float percent_ = 0.0f;
    bool full_ = false;
    int maxIntegral_ = 1000000;
    int shownIntegral_ = 0;
    int aimIntegral_ = 0;
    SkillManager::SkillType skillType_ = SkillManager::SKILL_NONE;
    int costEnergy_ = 0;
    int useCount_ = 0;
};
