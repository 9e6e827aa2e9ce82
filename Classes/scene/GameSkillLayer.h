#pragma once
// The skill bar of the playing scene: the energy bar along the bottom edge with the count of
// uses it pays for ("X%d"), the firing of the chosen skill when the bar is full, each skill's
// sound and visual effect around the grid operation of SkillManager, and the floating
// "COMBO X %d" text. The skill shop keeps one hidden and calls the single operations with the
// demonstration flag to show a skill on its small grid.
//
// While an effect with a delay runs (random colours, added bombs) the grid's busy flag
// (DataManager::setCancelling) is set; the playing scene refuses shots and skills until the
// effect clears it.
//
// The layer registers itself with the rules' outlet as the skill bar while it is on stage.
// Ownership as any engine layer: create() hands it out autoreleased. Main thread only.

#include "manager/RulesOutlet.h"

#include "engine/core/Layer.h"

#include <functional>

class DataManager;
class EnergyBar;

namespace engine {
class Label;
}

class GameSkillLayer : public engine::Layer, public IRulesSkillBar {
public:
    // z-order of the skill effects and the combo text on the layer.
    static constexpr int EFFECT_Z = 20;
    // Height above the grid of the skill shop's demonstration grid, for the effects' positions.
    static constexpr float DEMO_LIFT = 600.0f;

    ENGINE_CREATE_FUNC(GameSkillLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Outside the shop: the use count label follows the bar.
    void update(float dt) override;

    // Fires the chosen skill at the touch position p when the bar is full: the analytics
    // event, the skill's operation on the grid's actual data (column under p where one is
    // needed), then the bar pays the cost. False, changing nothing, when the bar is not full.
    bool doSkill(DataManager* dm, const engine::Vec2& p);

    // The single operations, each with its sound or effect, then SkillManager's operation of
    // the same name on the grid's actual data. demo marks the shop's demonstration.
    void doHCancellate(DataManager* dm, int col, bool demo);
    void doVCancellate(DataManager* dm, int col, bool demo);
    void doHDoubleCancellate(DataManager* dm, int col, bool demo);
    void doRCancellate(DataManager* dm, bool demo);
    void doBombCancellate(DataManager* dm, int row, int col, bool demo);
    void doBigBombCancellate(DataManager* dm, bool demo);
    // Busy for 2 s: the colour burst, the new colours after 1 s, free again 1 s later.
    void doRandomColor(DataManager* dm, bool demo);
    // Busy until the first new bomb has flown to its cell; released at once when there is no
    // brick to turn into a bomb.
    void doAddBomb(DataManager* dm, bool demo);

    // The floating combo text.
    void addComboEffect(int combo) override;

    // Called when a demonstration effect with a delay is over (the shop listens to it).
    void setDemoFinishedCallback(std::function<void()> callback) {
        demoFinished = std::move(callback);
    }

    EnergyBar* getEnergyBar() const { return energyBar; }
    engine::Label* getUseCountLabel() const { return useCountLabel; }

private:
    // Where an effect centred on the screen goes: the visible centre, or above the
    // demonstration grid in the shop.
    engine::Vec2 effectCentre(bool demo) const;
    void addSkillParticle(const char* file, bool demo);
    void tellDemoFinished(bool demo);
    // The first row of the column whose cell has a colour, or 0 when the column is empty.
    static int firstColouredRow(DataManager* dm, int col);

    // Children of the layer, kept alive by it.
    EnergyBar* energyBar = nullptr;
    engine::Label* useCountLabel = nullptr;
    engine::Node* useCountBadge = nullptr; // the pill behind the use count
    std::function<void()> demoFinished;
};
