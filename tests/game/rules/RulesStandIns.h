#pragma once
// Recording stand-ins for everything the grid rules call out to: the playing layer (which can
// also play a chain on the way the real layer does), the shop layer, the skill bar, the energy
// bar, sounds and animations, the player record and the stage table.

#include "manager/DataManager.h"
#include "manager/RulesOutlet.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rulestest {

// Stages by first level; a lookup finds the greatest level not above the one asked for.
class StageTableStandIn : public IRulesStageTable {
public:
    std::map<int, StageSettings> stages;
    bool findStage(int level, StageSettings& out) const override;
    // A stage with the colour count, fall speed and weights (stage column order).
    void add(int level, int colorCount, int fallSpeed, std::array<int32_t, 9> weights = {});
};

class EffectsStandIn : public IRulesEffects {
public:
    struct Animation {
        std::string name;
        engine::Vec2 centre;
        int z = 0;
    };
    std::vector<int> sounds;
    std::vector<Animation> animations;
    void playAudioEffect(int id) override { sounds.push_back(id); }
    void playGridAnimation(const char* name, const engine::Vec2& centre, int z) override {
        animations.push_back({name, centre, z});
    }
    int countSound(int id) const;
};

class PlayerDataStandIn : public IRulesPlayerData {
public:
    int coins = 0;
    int bestSeen = 0;
    bool guideUseSkill = false;
    int getUserCoin() override { return coins; }
    void setUserCoin(int value) override { coins = value; }
    void recordUserMaxIntegral(int score) override { bestSeen = score; }
    bool isGuideUseSkill() override { return guideUseSkill; }
};

class SkillBarStandIn : public IRulesSkillBar {
public:
    std::vector<int> comboEffects;
    void addComboEffect(int combo) override { comboEffects.push_back(combo); }
};

class EnergyBarStandIn : public IRulesEnergyBar {
public:
    int aim = 0;
    int getAimIntegral() const override { return aim; }
    void setAimIntegral(int value) override { aim = value; }
};

class ShopLayerStandIn : public IRulesShopLayer {
public:
    std::vector<int> completed;
    int redraws = 0;
    void useSkillCompelet(int shot) override { completed.push_back(shot); }
    void drawBrick(float) override { ++redraws; }
};

// Redraws the way the playing layer does: for each row from 0, every non-empty cell gets its
// computed position in the actual and the draw grid; stops after the first row off the screen.
void redrawPositions(DataManager* dm);

// The playing layer. It records every step handed to it and, with chaining on, plays the chain
// on as the real layer does: copy the actual grid into the draw grid and redraw, score every
// recorded cell with the current base points, drop the shot's record, compact, and ask for the
// next step (run by runPendingSteps, not from inside the step).
class PlayingLayerStandIn : public IRulesPlayingLayer {
public:
    struct Step {
        int shot = 0;
        bool recorded = false;
        std::vector<CellAttr> cells;
        int baseIntegral = 0;
    };
    std::vector<Step> steps;
    int redraws = 0;
    int chainsEnded = 0;
    bool chaining = false;
    // Called with each step before the layer touches the grid (the property test checks here).
    std::function<void(const Step&)> onStep;
    // Called once a recorded step has been shown and the grid compacted, before the next step.
    std::function<void()> afterShown;

    void shootArrive(int shot) override;
    void drawBrick(float) override { ++redraws; }

    // Runs the chain's next steps until one records nothing.
    void runPendingSteps(DataManager* dm);

private:
    int pendingShot_ = 0;
    bool pending_ = false;
};

} // namespace rulestest
