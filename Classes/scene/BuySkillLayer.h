#pragma once
// The skill shop: a carousel of the eight skill icons that the player drags with a finger (the
// icon nearest the middle is the selected skill, shown with its name and price and a buy or a
// start button), the player's coins, the pop-up that tells how many coins a purchase lacks,
// and above the carousel the demonstration of the selected skill, again and again: the guide
// finger slides (SkillDemoGuide), the skill fires on the demonstration grid (SkillDemoGrid),
// the cancelled bricks burst and the rest close up; two seconds later it starts over, for as
// long as the skill stays selected.
//
// The grid rules report back to this layer (useSkillCompelet, drawBrick) through RulesOutlet
// while the shop is the current scene; the layer hands that on to its demonstration grid.
//
// Lives in BuySkillScene, which routes the touches here and holds the skill bar. Ownership as
// any engine layer; the demonstration grid is the layer's, its brick sprites and the guide are
// children of the layer. Main thread only.

#include "data/SkillBaseData.h"
#include "manager/RulesOutlet.h"
#include "scene/SkillDemoGrid.h"

#include "engine/core/Layer.h"

#include <memory>
#include <vector>

class Brick;
class GameSkillLayer;
class MyLabel;

namespace engine {
class Label;
class Sprite;
class Touch;
namespace ui {
class Button;
}
} // namespace engine

class BuySkillLayer : public engine::Layer, public IRulesShopLayer {
public:
    // One carousel icon per skill.
    static constexpr int SKILL_COUNT = SkillBaseData::SKILL_COUNT;
    // Carousel: icons' bottom centres at this height, this far apart; the name label hangs from
    // NAME_Y. Drags start only at or below the separating line.
    static constexpr float ICON_Y = 290.0f;
    static constexpr float ICON_SPACING = 150.0f;
    static constexpr float ICON_SCALE = 0.4f;
    static constexpr float NAME_Y = 250.0f;
    static constexpr float LINE_Y = 460.0f;
    static constexpr float SCROLL_SECONDS = 0.1f;
    // The demonstration grid: its size and how far above the grid model's positions it is drawn.
    static constexpr int DEMO_ROWS = SkillDemoGrid::ROWS;
    static constexpr int DEMO_COLS = SkillDemoGrid::COLS;
    static constexpr float DEMO_LIFT = SkillDemoGrid::LIFT;
    // Tags of the coin pop-up and of the guide overlay.
    static constexpr int POPUP_TAG = 101;
    static constexpr int GUIDE_TAG = 10011;
    // Where the demonstration fires each skill, and the wait before it plays again.
    static constexpr float SKILL_POINT_X = 195.0f;
    static constexpr float SKILL_POINT_Y = 581.0f;
    static constexpr float REPEAT_SECONDS = 2.0f;

    ENGINE_CREATE_FUNC(BuySkillLayer)
    bool init() override;
    ~BuySkillLayer() override;
    // Scrolls to the chosen skill, and registers with the rules' outlet as the shop.
    void onEnter() override;
    void onExit() override;
    // The carousel's scaling and the selected skill's name, price and buttons.
    void update(float dt) override;

    // The skill bar the demonstration fires through (the scene's, kept hidden).
    void setSkillBar(GameSkillLayer* bar);

    // Touches, from the scene's listener: carousel dragging and closing of the coin pop-up.
    void doTouchBeganEvent(engine::Touch* touch);
    void doTouchMovedEvent(engine::Touch* touch);
    void doTouchEndedEvent(engine::Touch* touch);

    // From the grid rules while the shop is current: a demonstration cancellation (shot 1)
    // has been applied: show it and close the gaps.
    void useSkillCompelet(int shot) override;
    // Redraws the demonstration grid from its data (dt is not used).
    void drawBrick(float dt) override;

    // The pop-up that tells how many coins are missing.
    void popLockCoin(int need);
    // Moves icon i to the middle (the others beside it) and demonstrates its skill if it is
    // not the one demonstrated now.
    void scrollToIndex(int index);

    int getSelectedSkill() const { return selectedSkill; }
    int getDemoSkill() const { return demoSkill; }
    bool isTouchAllowed() const { return touchAllowed; }
    void setTouchAllowed(bool allowed) { touchAllowed = allowed; }
    bool isDragging() const { return dragging; }
    bool isLeaving() const { return leaving; }
    const std::vector<engine::Sprite*>& getSkillIcons() const { return skillIcons; }
    engine::ui::Button* getBuyButton() const { return buyButton; }
    engine::ui::Button* getStartButton() const { return startButton; }
    engine::ui::Button* getHomeButton() const { return homeButton; }
    MyLabel* getCoinLabel() const { return coinLabel; }
    engine::Label* getNameLabel() const { return nameLabel; }
    engine::Label* getPriceLabel() const { return priceLabel; }
    // The sprite of demonstration cell (row, col), or null where the cell is empty.
    Brick* getDemoBrick(int row, int col) const;

private:
    void initSkill();
    // Demonstrates skill `type` (unless onlyIfNew and it is the one demonstrated now): a
    // refilled grid and the guide, then the skill.
    void showUseSkillWay(int type, bool onlyIfNew);
    void showFingerAnimation(bool withLines, int type);
    void fingerFinishCallback(bool withLines, int type);
    void showSkillEffect(int type, const engine::Vec2& point);
    void removeGuide();
    // The player leaves the shop: the demonstration stops where it is, so that nothing of it
    // (a late skill effect, a repeat) runs on during the fade and draws random numbers the
    // next scene relies on.
    void stopDemonstration();

    void onHomeClicked();
    void onBuyClicked();
    void onStartClicked();

    void readOwnedSkills();

    std::vector<engine::Sprite*> skillIcons; // children of the layer
    std::vector<engine::Vec2> iconRestPositions;
    engine::Vec2 touchStart;
    engine::Label* nameLabel = nullptr;
    // The skill whose name nameLabel shows (0: none yet), so the name is looked up once a turn.
    int namedSkill = 0;
    engine::ui::Button* buyButton = nullptr;
    engine::ui::Button* startButton = nullptr;
    engine::ui::Button* homeButton = nullptr;
    engine::Label* priceLabel = nullptr;
    MyLabel* coinLabel = nullptr;
    int selectedSkill = 1;
    std::unique_ptr<SkillDemoGrid> demoGrid;
    bool leaving = false;
    std::vector<int> ownedSkills;
    bool dragging = false;
    bool touchAllowed = true;
    int demoSkill = -1;
    // Which pictures the buy button shows: -1 none set yet, 0 grey, 1 normal.
    int buyButtonLook = -1;
    // The skill whose buy press was taken (the button then takes none), 0 when none.
    int buyPressedFor = 0;
    GameSkillLayer* skillBar = nullptr; // a sibling in the scene, which outlives this layer's use
};
