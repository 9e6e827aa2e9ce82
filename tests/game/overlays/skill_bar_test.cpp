// The skill bar in a game: each skill fired by an upward swipe through the real rules, what
// it does to the grid and which sound it plays, the energy it costs, the delayed effects that
// keep the grid busy, and the floating combo text.
#include "OverlayFixture.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/SceneManager.h"
#include "manager/ScoreManager.h"
#include "scene/EnergyBar.h"
#include "scene/GameLayer.h"
#include "scene/GameSkillLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "manager/RulesOutlet.h"

#include <map>

namespace overlaytest {
namespace {

class SkillBarTest : public OverlayTest {
protected:
    // A game with the skill chosen, a known grid and a full bar.
    void startWithFullBar(int skill) {
        startGame({.chosenSkill = skill});
        // Bottom row first in the grid, no two bricks of a colour one above the other.
        loadGrid({"3 4 5 6", "1 2 1 2"});
        Constant::FALL_SPEED_DEFAULT = 0.0f;
        Constant::FALL_SPEED = 0.0f;
        EnergyBar* bar = skillLayer()->getEnergyBar();
        ASSERT_NE(bar, nullptr);
        bar->setAimIntegral(bar->getCostEnergy() + 10);
        ASSERT_TRUE(waitFor([bar] { return bar->getFull(); }, 3));
        // The bar is full on the frame it passes the cost; let it reach what is owned.
        seconds(0.3f);
    }
    // A finger swiping upwards inside column 1.
    void swipeUpInColumnOne() {
        const float x = columnCentreX(1);
        swipe(engine::Vec2(x, 300), engine::Vec2(x + 5, 380));
    }
    // The visible bricks of the actual grid by colour.
    std::map<int, int> visibleColours() {
        std::vector<BrickData*> visible;
        dm()->getVisibleBrick(dm()->getBrickActualData(), visible);
        std::map<int, int> count;
        for (BrickData* cell : visible) ++count[cell->getColorIndex()];
        return count;
    }
    int visibleBombs() {
        std::vector<BrickData*> visible;
        dm()->getVisibleBrick(dm()->getBrickActualData(), visible);
        int bombs = 0;
        for (BrickData* cell : visible) bombs += cell->getCancellType() == BrickData::CELL_BOMB ? 1 : 0;
        return bombs;
    }
    int skillLayerSprites(const char* frameless = nullptr) {
        (void)frameless;
        int count = 0;
        for (engine::Node* child : skillLayer()->getChildren()) {
            if (dynamic_cast<engine::Sprite*>(child) != nullptr && child->getLocalZOrder() == GameSkillLayer::EFFECT_Z) {
                ++count;
            }
        }
        return count;
    }
    int skillParticles() {
        int count = 0;
        for (engine::Node* child : skillLayer()->getChildren()) {
            count += dynamic_cast<engine::ParticleSystemQuad*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
};

struct SkillCase {
    const char* name;
    int skill;
    const char* sound; // null: no sound of its own
    // Colours still visible once the skill and its chain are over (-1: not checked).
    std::map<int, int> coloursLeft;
    friend void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }
};

class EverySkill : public SkillBarTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(EverySkill, FiresFromAnUpwardSwipeWhenTheBarIsFullAndPaysItsCost) {
    const SkillCase& c = GetParam();
    startWithFullBar(c.skill);
    EnergyBar* bar = skillLayer()->getEnergyBar();
    const int aim = bar->getAimIntegral();
    const int shotsBefore = played("shoot.mp3");
    swipeUpInColumnOne();
    EXPECT_EQ(played("shoot.mp3"), shotsBefore) << "the swipe fired the skill, not a shot";
    EXPECT_EQ(javaHost.count("event UseSkillEvent"), 1);
    EXPECT_EQ(bar->getAimIntegral(), aim - bar->getCostEnergy());
    EXPECT_FALSE(bar->getFull());
    EXPECT_TRUE(bar->isVisible());
    if (c.sound != nullptr) {
        EXPECT_GE(played(c.sound), 1);
    }
    // Let the effect, the chain and the slides finish.
    seconds(3);
    EXPECT_FALSE(dm()->isCancelling());
    const std::map<int, int> colours = visibleColours();
    for (const auto& [colour, left] : c.coloursLeft) {
        const auto found = colours.find(colour);
        EXPECT_EQ(found == colours.end() ? 0 : found->second, left) << "colour " << colour;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Skills, EverySkill,
    ::testing::Values(
        // The row of column 1's lowest brick.
        SkillCase{"Row", 1, "cellVorH.mp3", {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        // The first visible brick and four at random: the first one is the 1 at the left.
        SkillCase{"Random", 2, "cellother.mp3", {}},
        // The 3 x 3 block around column 1's lowest brick.
        SkillCase{"Bomb", 3, "bomb.mp3", {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 1}}},
        // New colours for everything; nothing cancelled.
        SkillCase{"RandomColour", 4, nullptr, {}},
        // Column 1.
        SkillCase{"Column", 5, "cellVorH.mp3", {{1, 2}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 1}}},
        SkillCase{"AddBomb", 6, nullptr, {}},
        // The lowest row and the one above it.
        SkillCase{"TwoRows", 7, "cellVorH.mp3", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
        // Every column.
        SkillCase{"AllColumns", 8, "bomb.mp3", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}}),
    [](const ::testing::TestParamInfo<SkillCase>& param) { return std::string(param.param.name); });

TEST_F(SkillBarTest, ANotFullBarFiresNothingAndTheSwipeShoots) {
    startGame({.chosenSkill = 1});
    loadGrid({"3 4 5 6", "1 2 1 2"});
    EXPECT_FALSE(skillLayer()->doSkill(dm(), engine::Vec2(columnCentreX(1), 300)));
    const int shots = played("shoot.mp3");
    swipeUpInColumnOne();
    EXPECT_EQ(played("shoot.mp3"), shots + 1);
}

TEST_F(SkillBarTest, FortyOwnedAndThirtyPaidLeavesTenAndTheBlinkStops) {
    startGame({.chosenSkill = 3}); // the bomb costs 30
    loadGrid({"3 4 5 6", "1 2 1 2"});
    EnergyBar* bar = skillLayer()->getEnergyBar();
    ASSERT_EQ(bar->getCostEnergy(), 30);
    bar->setAimIntegral(40);
    ASSERT_TRUE(waitFor([bar] { return bar->getShownIntegral() == 40; }, 3));
    ASSERT_TRUE(bar->getFull());
    EXPECT_EQ(skillLayer()->getUseCountLabel()->getString(), "X1");
    swipeUpInColumnOne();
    EXPECT_EQ(bar->getAimIntegral(), 10);
    EXPECT_EQ(bar->getActionManager()->getNumberOfRunningActionsInTarget(bar), 0u) << "no blink";
    seconds(0.2f);
    EXPECT_EQ(bar->getShownIntegral(), 10);
    EXPECT_FALSE(bar->getFull());
}

TEST_F(SkillBarTest, RandomColoursKeepTheGridBusyForTwoSeconds) {
    startWithFullBar(4);
    swipeUpInColumnOne();
    EXPECT_TRUE(dm()->isCancelling());
    EXPECT_EQ(skillParticles(), 1);
    seconds(1.5f);
    EXPECT_TRUE(dm()->isCancelling());
    seconds(0.6f);
    EXPECT_FALSE(dm()->isCancelling());
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 0);
}

TEST_F(SkillBarTest, AddedBombsFlyToTheirCellsAndTheFirstLandingFreesTheGrid) {
    startWithFullBar(6);
    swipeUpInColumnOne();
    EXPECT_TRUE(dm()->isCancelling());
    EXPECT_EQ(skillLayerSprites(), 5);
    EXPECT_EQ(visibleBombs(), 5);
    frames(6);
    EXPECT_TRUE(dm()->isCancelling()) << "still flying";
    seconds(0.4f);
    EXPECT_FALSE(dm()->isCancelling());
    EXPECT_EQ(skillLayerSprites(), 0);
    // The redraw shows the new bombs.
    int drawnBombs = 0;
    std::vector<BrickData*> drawn;
    dm()->getVisibleBrick(dm()->getBrickDrawData(), drawn);
    for (BrickData* cell : drawn) drawnBombs += cell->getCancellType() == BrickData::CELL_BOMB ? 1 : 0;
    EXPECT_EQ(drawnBombs, 5);
}

// Leaves only the given cells (row, col) with a brick, all of colour 1.
void keepOnly(DataManager* dm, const std::vector<std::pair<int, int>>& cells) {
    for (BrickGrid* grid : {&dm->getBrickActualData(), &dm->getBrickDrawData()}) {
        for (auto& row : *grid) {
            for (auto& cell : row) cell->setColorIndex(BrickData::COLOR_NONE);
        }
        for (const auto& [row, col] : cells) (*grid)[static_cast<size_t>(row)][static_cast<size_t>(col)]->setColorIndex(1);
    }
}

TEST_F(SkillBarTest, AddBombWithThreeBricksFliesThreeBombs) {
    startGame({.chosenSkill = 6});
    const int row = dm()->calRow(Constant::LIFE_LINE_PY);
    keepOnly(dm(), {{row, 0}, {row, 1}, {row, 2}});
    layer()->drawBrick(0);
    skillLayer()->doAddBomb(dm(), false);
    EXPECT_EQ(skillLayerSprites(), 3);
    EXPECT_TRUE(dm()->isCancelling());
    seconds(0.5f);
    EXPECT_FALSE(dm()->isCancelling());
    EXPECT_EQ(visibleBombs(), 3);
}

TEST_F(SkillBarTest, AddBombWithNoVisibleBrickFreesTheGridAtOnce) {
    startGame({.chosenSkill = 6});
    keepOnly(dm(), {});
    layer()->drawBrick(0);
    skillLayer()->doAddBomb(dm(), false);
    EXPECT_FALSE(dm()->isCancelling()) << "no bomb flies, so nothing else would free the grid";
    EXPECT_EQ(skillLayerSprites(), 0);
    // The game goes on: a tap shoots.
    seconds(0.5f);
    const int shots = played("shoot.mp3");
    tapColumn(1);
    EXPECT_EQ(played("shoot.mp3"), shots + 1);
}

TEST_F(SkillBarTest, TheComboTextFloatsAndIsGoneAfterAMoment) {
    startGame();
    skillLayer()->addComboEffect(3);
    auto comboLabel = [this]() -> engine::Label* {
        for (engine::Node* child : skillLayer()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && label->getString().rfind("COMBO", 0) == 0) return label;
        }
        return nullptr;
    };
    ASSERT_NE(comboLabel(), nullptr);
    EXPECT_EQ(comboLabel()->getString(), "COMBO X 3");
    seconds(0.15f);
    EXPECT_GT(comboLabel()->getScale(), 1.5f);
    seconds(1.0f);
    EXPECT_EQ(comboLabel(), nullptr);
}

TEST_F(SkillBarTest, InTheShopTheBarIsHiddenAndEmpty) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/atlas_0.plist");
    // The shop is the current scene for this case only.
    struct ShopScene {
        int before = SceneManager::getInstance()->getSceneType();
        ShopScene() { SceneManager::getInstance()->setSceneType(SceneManager::SCENE_BUY_SKILL); }
        ~ShopScene() { SceneManager::getInstance()->setSceneType(before); }
    } shop;
    Constant::sType = 1;
    GameSkillLayer* shopBar = GameSkillLayer::create();
    ASSERT_NE(shopBar, nullptr);
    ASSERT_NE(shopBar->getEnergyBar(), nullptr);
    EXPECT_FALSE(shopBar->getEnergyBar()->isVisible());
    EXPECT_FALSE(shopBar->getUseCountLabel()->isVisible());
    EXPECT_EQ(shopBar->getEnergyBar()->getAimIntegral(), 0);
}

TEST_F(SkillBarTest, DemonstrationsWithADelayTellTheShopWhenTheyAreOver) {
    startGame({.chosenSkill = 4});
    loadGrid({"3 4 5 6", "1 2 1 2"});
    int finished = 0;
    skillLayer()->setDemoFinishedCallback([&finished] { ++finished; });
    skillLayer()->doRandomColor(dm(), true);
    seconds(0.9f);
    EXPECT_EQ(finished, 0);
    seconds(0.2f);
    EXPECT_EQ(finished, 1);
    // Not for the game's own effects.
    skillLayer()->doRandomColor(dm(), false);
    seconds(2.1f);
    EXPECT_EQ(finished, 1);
    keepOnly(dm(), {});
    skillLayer()->doAddBomb(dm(), true);
    EXPECT_EQ(finished, 2);
}

TEST_F(SkillBarTest, UseCountStartsAtZeroUntilTheEnergyReachesTheCost) {
    startGame({.chosenSkill = 1});
    EXPECT_EQ(skillLayer()->getUseCountLabel()->getString(), "X0");
    EXPECT_EQ(skillLayer()->getEnergyBar()->getAimIntegral(), 10);
}

} // namespace
} // namespace overlaytest
