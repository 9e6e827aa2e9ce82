#pragma once
// How the grid rules reach the rest of the game. The rules (DataManager, SkillManager,
// ScoreManager) never know the scenes, layers, sounds, tables or the player store directly:
// whoever owns those registers an implementation here, and the rules ask the outlet.
//
// The rules tell the screen that shows the grid they work on, never a scene: the playing
// grid's steps and redraws go to the playing layer, the skill shop's demonstration grid's to
// the shop layer. Each layer registers while it is on the stage, so a grid whose screen is
// gone tells nobody. Nothing registered means nothing is told; the stage table and
// the player data fall back to the shipped tables (GameDataManager) and the stored player
// record (UserDataManager) when nothing else is registered.
//
// Usage rules: register from the object's set-up, unregister (pass null) before it dies; the
// outlet does not own what is registered. Main thread only.

#include "engine/base/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// The part of one stage record that the rules use: colours in play, sinking speed and the
// weights (in ten-thousandths) of the nine special-cell kinds, indexed by stage column 0..8.
struct StageSettings {
    int colorCount = 0;
    int fallSpeed = 0;
    std::array<int32_t, 9> cellWeights{};
};

// The stage table, looked up by level number.
class IRulesStageTable {
public:
    virtual ~IRulesStageTable() = default;
    // The stage that applies at the level (the greatest stage level not above it); false when
    // no stage applies.
    virtual bool findStage(int level, StageSettings& out) const = 0;
};

// The screen that shows the playing grid: the playing scene's playing layer.
class IRulesPlayingLayer {
public:
    virtual ~IRulesPlayingLayer() = default;
    // A cancellation step of the shot has been applied to the grid: show it and run the chain on.
    virtual void shootArrive(int shot) = 0;
    // Redraw every cell sprite from the draw grid.
    virtual void drawBrick(float dt) = 0;
};

// The screen that shows the demonstration grid: the skill shop's layer.
class IRulesShopLayer {
public:
    virtual ~IRulesShopLayer() = default;
    // A demonstration cancellation has been applied: show it and close the gaps.
    virtual void useSkillCompelet(int shot) = 0;
    // Redraw the demonstration grid from its data.
    virtual void drawBrick(float dt) = 0;
};

// The running scene's skill bar.
class IRulesSkillBar {
public:
    virtual ~IRulesSkillBar() = default;
    // Show the floating combo text for the given combo count.
    virtual void addComboEffect(int combo) = 0;
};

// The energy bar of the running game.
class IRulesEnergyBar {
public:
    virtual ~IRulesEnergyBar() = default;
    virtual int getAimIntegral() const = 0;
    // Stores the new target (the bar caps it at its maximum).
    virtual void setAimIntegral(int value) = 0;
};

// Sounds, and animations on the running scene's grid layer.
class IRulesEffects {
public:
    virtual ~IRulesEffects() = default;
    // Play sound effect number id (7 life cell hit, 8 a shot that set nothing off).
    virtual void playAudioEffect(int id) = 0;
    // Play the named frame animation once on a new sprite centred at centre, added to the
    // running scene's grid layer at z-order z, and remove the sprite when it ends.
    virtual void playGridAnimation(const char* name, const engine::Vec2& centre, int z) = 0;
};

// The player's lasting record (coins, best score, guide flags).
class IRulesPlayerData {
public:
    virtual ~IRulesPlayerData() = default;
    virtual int getUserCoin() = 0;
    virtual void setUserCoin(int coins) = 0;
    // Notes that the running score may have passed the stored best.
    virtual void recordUserMaxIntegral(int score) = 0;
    // The skill guide is still to be shown.
    virtual bool isGuideUseSkill() = 0;
};

class RulesOutlet {
public:
    static RulesOutlet* getInstance();
    // Forgets every registration and setting, back to the defaults.
    void reset();

    // The visible height of the screen in points: the source when installed (the engine's
    // view), otherwise the value last set; the design height 960 at first.
    float getVisibleHeight() const;
    void setVisibleHeight(float height) { visibleHeight_ = height; }
    void setVisibleHeightSource(std::function<float()> source) {
        visibleHeightSource_ = std::move(source);
    }

    // Null restores the default.
    void setStageTable(const IRulesStageTable* table) { stageTable_ = table; }
    void setPlayingLayer(IRulesPlayingLayer* layer) { playingLayer_ = layer; }
    void setShopLayer(IRulesShopLayer* layer) { shopLayer_ = layer; }
    void setSkillBar(IRulesSkillBar* bar) { skillBar_ = bar; }
    void setEnergyBar(IRulesEnergyBar* bar) { energyBar_ = bar; }
    void setEffects(IRulesEffects* effects) { effects_ = effects; }
    // Null restores the default.
    void setPlayerData(IRulesPlayerData* data) { playerData_ = data; }

    IRulesPlayingLayer* getPlayingLayer() const { return playingLayer_; }
    IRulesShopLayer* getShopLayer() const { return shopLayer_; }
    IRulesSkillBar* getSkillBar() const { return skillBar_; }
    IRulesEnergyBar* getEnergyBar() const { return energyBar_; }
    // What was registered (null when nothing is), so an owner can unregister only its own.
    IRulesEffects* getEffects() const { return effects_; }
    IRulesPlayerData* getPlayerData() const { return playerData_; }

    // Looks a stage up; false (with a log line) when no stage applies at the level.
    bool findStage(int level, StageSettings& out) const;

    // Forwarders that tell the registered object when there is one, and do nothing otherwise.
    void playAudioEffect(int id) const;
    void playGridAnimation(const char* name, const engine::Vec2& centre, int z) const;

    // The player's record.
    int getUserCoin() const;
    void setUserCoin(int coins) const;
    void recordUserMaxIntegral(int score) const;
    bool isGuideUseSkill() const;

private:
    friend struct std::default_delete<RulesOutlet>;
    RulesOutlet() = default;
    const IRulesStageTable& stageTable() const;
    IRulesPlayerData& playerData() const;

    float visibleHeight_ = 960.0f;
    std::function<float()> visibleHeightSource_;
    const IRulesStageTable* stageTable_ = nullptr;
    IRulesPlayingLayer* playingLayer_ = nullptr;
    IRulesShopLayer* shopLayer_ = nullptr;
    IRulesSkillBar* skillBar_ = nullptr;
    IRulesEnergyBar* energyBar_ = nullptr;
    IRulesEffects* effects_ = nullptr;
    IRulesPlayerData* playerData_ = nullptr;
};
