// Whole games in the playing scene, played through injected touches.
#include "GameSceneFixture.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/EnergyBar.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/GameSkillLayer.h"
#include "scene/MyLabel.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "manager/RulesOutlet.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/GameResources.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace scenetest {
namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class PlayingTest : public GameSceneTest {};

TEST_F(PlayingTest, AFreshGameStartsAtLevelOneWithAnEmptyBandBelowTheLifeLine) {
    startGame();
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(dm()->getCurrLevel(), 1);
    EXPECT_EQ(dm()->getRowCount(), 22);
    // Four bricks of 122.5 with five gaps of 10 make 4 * 122.5 + 5 * 10 = 540 points across.
    EXPECT_FLOAT_EQ(Constant::BRICKWIDTH, 122.5f);
    EXPECT_FLOAT_EQ(Constant::BRICKHEIGHT, 70.0f);
    // Row numbers grow upwards, so a lowest brick in row 8 leaves rows 0 to 7 empty for the
    // player's shots.
    EXPECT_EQ(lowestBrickRow(), 8);
    EXPECT_EQ(audio().currentMusic().find("sound/background.mp3") != std::string::npos, true);
    // The grid sinks while nothing happens.
    const float before = dm()->getFallDis();
    seconds(1);
    EXPECT_GT(dm()->getFallDis(), before);
}

TEST_F(PlayingTest, AChainScoresFortyThenSixty) {
    startGame();
    loadTwoStepChain();
    const int levelBefore = dm()->getCurrLevel();
    const int playerRow = lowestBrickRow();
    tapColumn(1);
    // The flight time is not fixed here, so the test polls frame by frame. Stopping on the very
    // frame of the first 40 points gives the exact frame counts below their starting point.
    int waited = 0;
    while (ScoreManager::getInstance()->getScore() < 40 && waited++ < 60) frames(1);
    ASSERT_EQ(ScoreManager::getInstance()->getScore(), 40);
    EXPECT_TRUE(dm()->isCancelling());
    // The row went and the window moved up a row; the player's brick, now a row lower in the
    // grid, slides up on screen into the gap in 0.15 s, then the next step comes.
    Brick* sliding = layer()->getBrick()[static_cast<size_t>(playerRow - 1)][0];
    // Nine frames at 60 a second are the 0.15 s of the slide.
    frames(9);
    EXPECT_NEAR(sliding->getPositionY(), dm()->calPosition(playerRow, 0, false, false).y, 0.5f);
    EXPECT_EQ(played("fall.mp3"), 0);
    // 0.1 s to settle: the fall sound and the second step, 0.25 s after the first.
    frames(5);
    EXPECT_EQ(played("fall.mp3"), 0);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 40);
    // Frame 16 is 0.267 s, just past the 0.25 s: the second step adds its 60 to the 40.
    frames(2);
    EXPECT_EQ(played("fall.mp3"), 1);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 100);
    // The end of the chain.
    seconds(1.5f);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 100);
    // The two sounds are summed, so the test fixes how many cells sound in the whole chain but not
    // how they divide between the files.
    EXPECT_EQ(played("cellother.mp3") + played("cellVorH.mp3"), 7);
    EXPECT_EQ(played("fall.mp3"), 1);
    EXPECT_EQ(played("celllife.mp3"), 1);
    EXPECT_EQ(dm()->getCurrLevel(), levelBefore + 1);
    EXPECT_FALSE(dm()->isCancelling());
    // The score strip counts there by itself.
    seconds(2);
    EXPECT_EQ(scoreLayer()->getScoreLabel()->getString(), "100");
}

TEST_F(PlayingTest, ACoinFliesToTheCounterAndCountsAboutSevenTenthsOfASecondLater) {
    startGame({.coins = 5});
    loadGrid({"0c 1 1 1"});
    setShootColor(0);
    tapColumn(0);
    // Wait for the arrival: the coin appears on the score strip.
    engine::Sprite* coin = nullptr;
    int waited = 0;
    // Looking after every frame catches the coin within a frame of its appearance, so the waits
    // below measure its flight and not the shot's.
    for (; waited < 60 && coin == nullptr; ++waited) {
        frames(1);
        for (engine::Node* child : scoreLayer()->getChildren()) {
            // The flying coin has no name or tag to ask for; it is told from the strip's other
            // children by its z-order of 20.
            if (child->getLocalZOrder() == 20) coin = dynamic_cast<engine::Sprite*>(child);
        }
    }
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(ScoreManager::getInstance()->getCoin(), 5);
    seconds(0.55f);
    EXPECT_NEAR(coin->getPositionX(), GameScoreLayer::COIN_TARGET_X, 0.01);
    EXPECT_NEAR(coin->getPositionY(), GameScoreLayer::COIN_TARGET_Y, 0.01);
    // The coin already stands on its target but is not credited yet. Together with the check 0.2 s
    // later this puts the credit between about 0.55 s and 0.75 s after the coin appears.
    EXPECT_EQ(ScoreManager::getInstance()->getCoin(), 5);
    seconds(0.2f);
    EXPECT_EQ(ScoreManager::getInstance()->getCoin(), 6);
    // The coins of this game are counted apart from the player's total: 1 gained here, 5 + 1 = 6
    // in all.
    EXPECT_EQ(ScoreManager::getInstance()->getCurrGameGainCoin(), 1);
    seconds(0.5f);
    EXPECT_EQ(scoreLayer()->getCoinLabel()->getString(), "6");
}

TEST_F(PlayingTest, ATapInsideTheCooldownIsIgnored) {
    startGame();
    tapColumn(0);
    EXPECT_EQ(played("shoot.mp3"), 1);
    frames(6); // 0.13 s after the shot, with the tap's own frames
    tapColumn(2);
    EXPECT_EQ(played("shoot.mp3"), 1);
    // Adds enough to the 0.13 s already passed for the cooldown to be over, so the same tap now
    // shoots.
    seconds(0.3f);
    tapColumn(2);
    EXPECT_EQ(played("shoot.mp3"), 2);
}

TEST_F(PlayingTest, AnUpwardSwipeShootsWhileTheBarIsNotFullAndFiresTheSkillOnceItIs) {
    startGame({.chosenSkill = 5}); // the column skill
    EnergyBar* bar = skillLayer()->getEnergyBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->getFull());
    const float x = columnCentreX(2);
    // The rise of 30 points is enough for a skill swipe, so the only thing that turns this one
    // into a shot is the bar not being full.
    swipe(engine::Vec2(x, 300), engine::Vec2(x, 330));
    EXPECT_EQ(played("shoot.mp3"), 1);
    seconds(1);

    bar->setAimIntegral(bar->getCostEnergy() + 10);
    while (!bar->getFull()) frames(1);
    // Read once the bar is full and before the swipe, because firing takes the cost off this
    // number.
    const int aim = bar->getAimIntegral();
    const int bricksInColumn = [&] {
        int count = 0;
        for (int r = 0; r < 14; ++r) count += isEmptyCell(dm()->getBrickActualData()[r][2].get()) ? 0 : 1;
        return count;
    }();
    // The column skill scores by the bricks it removes, so an empty column would make the score
    // check at the end meaningless.
    ASSERT_GT(bricksInColumn, 0);
    swipe(engine::Vec2(x, 300), engine::Vec2(x, 330));
    EXPECT_EQ(played("shoot.mp3"), 1);
    // Firing spends the cost and keeps the rest: the bar is not simply emptied.
    EXPECT_EQ(bar->getAimIntegral(), aim - bar->getCostEnergy());
    EXPECT_FALSE(bar->getFull());
    EXPECT_GT(ScoreManager::getInstance()->getScore(), 0);
}

TEST_F(PlayingTest, PauseStopsTheGameAndTheMusicAndTheContinueButtonResumesBoth) {
    startGame();
    // This point lies on the pause button, so the pause goes through a real touch, click sound
    // included.
    tap(engine::Vec2(500, 920));
    ASSERT_TRUE(scoreLayer()->isPauseFlag());
    EXPECT_NE(scene()->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG), nullptr);
    EXPECT_TRUE(audio().isMusicPaused());
    const float sunk = dm()->getFallDis();
    seconds(1);
    EXPECT_EQ(dm()->getFallDis(), sunk);
    // Taps on the grid do nothing while paused.
    tapColumn(0);
    EXPECT_EQ(played("shoot.mp3"), 0);

    // Pausing again changes nothing and clicks no more.
    scoreLayer()->setPauseFlag(true);
    // The one click is the button's; setting a flag that is already set takes no second one.
    EXPECT_EQ(played("click.mp3"), 1);
    // The middle of the overlay, where its continue button lies.
    tap(engine::Vec2(270, 480));
    EXPECT_FALSE(scoreLayer()->isPauseFlag());
    EXPECT_EQ(scene()->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG), nullptr);
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_EQ(played("click.mp3"), 2);
    seconds(0.5f);
    EXPECT_GT(dm()->getFallDis(), sunk);
}

// Sinks the grid until its lowest brick's lower edge is drawn at exactly y.
void sinkLowestBrickTo(DataManager* model, int row, float y) {
    // At a fall speed of 1 the time added equals the points sunk, so the distance still to go can
    // be passed as time: from y 500 to 40.1 the step is 459.9.
    const float saved = Constant::FALL_SPEED;
    Constant::FALL_SPEED = 1.0f;
    // One step may miss through float rounding, so the rest is corrected in further passes. The
    // loop ends on y itself or less than 0.0001 above it, not below it; a brick that went too far
    // gets a negative step and rises. After 64 passes it gives up, so callers check where the
    // brick ended.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const float now = model->calPosition(row, 0, false, false).y;
        if (now == y || (std::fabs(now - y) < 1e-4f && now > y)) break;
        float step = now - y;
        // A rest under 0.001 is no longer added as it is but as a fixed nudge of 0.00003 towards
        // y.
        if (std::fabs(step) < 1e-3f) step = now > y ? 3e-5f : -3e-5f;
        model->addTotalTime(step);
    }
    // The speed is a static shared with the running game, so the caller gets back the one it had.
    Constant::FALL_SPEED = saved;
}

TEST_F(PlayingTest, ABrickAtTheDeadLineLosesTheGameAndOneJustAboveDoesNot) {
    startGame();
    loadGrid({"1 2 3 4"});
    const int row = lowestBrickRow();
    sinkLowestBrickTo(dm(), row, 40.1f);
    const float drawnAt = dm()->calPosition(row, 0, false, false).y;
    ASSERT_GT(drawnAt, 40.0f);
    ASSERT_NEAR(drawnAt, 40.1f, 1e-3f);
    // Drawing with no time passed runs the loss check with the grid exactly where it was put; a
    // normal frame would sink it further first.
    layer()->drawBrick(0);
    EXPECT_FALSE(layer()->isGameOver());
    EXPECT_EQ(scene()->getChildByTag(GameLayer::GAME_OVER_TAG), nullptr);

    sinkLowestBrickTo(dm(), row, 40.0f);
    // Needs exact equality: the line itself already loses, and the helper may stop a hair above
    // it, where the game would go on.
    ASSERT_EQ(dm()->calPosition(row, 0, false, false).y, 40.0f);
    layer()->drawBrick(0);
    EXPECT_TRUE(layer()->isGameOver());
    EXPECT_NE(scene()->getChildByTag(GameLayer::GAME_OVER_TAG), nullptr);
    EXPECT_FALSE(scoreLayer()->getPauseButton()->isTouchEnabled());
    // A lost game takes no taps.
    seconds(0.5f);
    tapColumn(0);
    EXPECT_EQ(played("shoot.mp3"), 0);
}

TEST_F(PlayingTest, DuringARollBackNoBrickCanLoseTheGame) {
    startGame();
    loadGrid({"1 2 3 4"});
    const int row = lowestBrickRow();
    // A static that outlives the game, so it is cleared by hand at the end. The check between is
    // an EXPECT, which lets the test run on to that line even when it fails.
    Constant::isRollBack = true;
    // Far below the dead line at 40, so only the roll back can keep the game alive.
    sinkLowestBrickTo(dm(), row, 10.0f);
    layer()->drawBrick(0);
    EXPECT_FALSE(layer()->isGameOver());
    Constant::isRollBack = false;
}

TEST_F(PlayingTest, TheFirstGameGuidesTheFirstShotIntoAMatchWhileTheGridWaits) {
    startGame({.shootGuidePending = true});
    NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    ASSERT_TRUE(guide->isGuiding());
    // The shoot brick has the colour of column 1's lowest brick.
    const int lowest = lowestBrickRow();
    // The match has to be certain for the guided shot to score, so the two colours are compared
    // directly instead of against a fixed number.
    EXPECT_EQ(layer()->getShootBrick()->getColorIndex(),
              dm()->getBrickActualData()[lowest][1]->getColorIndex());
    const float sunk = dm()->getFallDis();
    seconds(2);
    EXPECT_EQ(dm()->getFallDis(), sunk);
    // A tap elsewhere is ignored; the tap in column 1 fires and matches.
    tapColumn(3);
    EXPECT_EQ(played("shoot.mp3"), 0);
    tapColumn(1);
    EXPECT_EQ(played("shoot.mp3"), 1);
    EXPECT_FALSE(guide->isGuiding());
    seconds(1.5f);
    // The grid is the game's own and not loaded by the test, so only a lower bound of the score is
    // known.
    EXPECT_GE(ScoreManager::getInstance()->getScore(), 30);
    // The shot itself ends the guide for good: the stored flag is cleared, and the next game does
    // not ask for it.
    EXPECT_FALSE(UserDataManager::getInstance()->isGuideShootBrick());
}

TEST_F(PlayingTest, RestartStartsAFreshGameWithFreshSingletons) {
    startGame();
    loadGrid({"0 0 0 0"});
    setShootColor(0);
    tapColumn(0);
    seconds(1);
    ASSERT_GT(ScoreManager::getInstance()->getScore(), 0);
    GameScene* first = scene();
    const ScoreManager* firstScore = ScoreManager::getInstance();
    (void)firstScore;
    startGame();
    EXPECT_NE(scene(), first);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 0);
    EXPECT_EQ(dm()->getShootIndex(), 1);
    EXPECT_EQ(RulesOutlet::getInstance()->getPlayingLayer(), layer());
    tapColumn(0);
    // The sound count runs on across startGame: one shot from the first game and one from this
    // one.
    EXPECT_EQ(played("shoot.mp3"), 2);
}

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

// Empty cells are skipped before their kind is read, so leftovers in them do not count.
int countCells(DataManager* model, BrickData::CellType kind) {
    int count = 0;
    for (const auto& row : model->getBrickActualData())
        for (const auto& cell : row)
            if (!isEmptyCell(cell.get()) && cell->getCancellType() == kind) ++count;
    return count;
}

// One character a cell, row by row, with colour 3 giving '4'. The text is only ever compared with
// another one from the same model, so the characters need to differ by colour but mean nothing
// themselves.
std::string colours(DataManager* model) {
    std::string text;
    for (const auto& row : model->getBrickActualData())
        for (const auto& cell : row) text += static_cast<char>('0' + 1 + cell->getColorIndex());
    return text;
}

TEST_F(PlayingTest, EverySkillFiresInAGameWithItsSoundAndItsMark) {
    struct Case {
        int skill;
        const char* sound; // "" when the skill has none
        bool scores;
    };
    // A false in the last column only leaves the score unchecked. Skills 4 and 6 are judged by
    // their mark on the grid instead: changed colours for 4, more bombs for 6.
    const Case cases[] = {
        {1, "cellVorH.mp3", true},
        {2, "cellother.mp3", true},
        {3, "bomb.mp3", true},
        {4, "", false},
        {5, "cellVorH.mp3", true},
        {6, "", false},
        {7, "cellVorH.mp3", true},
        {8, "bomb.mp3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        startGame({.chosenSkill = c.skill});
        EnergyBar* bar = skillLayer()->getEnergyBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->getSkillType(), c.skill);
        bar->setAimIntegral(bar->getCostEnergy() + 5);
        while (!bar->getFull()) frames(1);
        // The sound count, the colours and the bombs are all taken before the swipe, because the
        // effect may begin within the swipe's own frames.
        const int soundBefore = c.sound[0] != '\0' ? played(c.sound) : 0;
        const std::string before = colours(dm());
        const int bombsBefore = countCells(dm(), BrickData::CELL_BOMB);
        const float x = columnCentreX(1);
        swipe(engine::Vec2(x, 300), engine::Vec2(x, 340));
        EXPECT_EQ(played("shoot.mp3"), 0) << "a fired skill is no shot";
        EXPECT_FALSE(bar->getFull());
        if (c.sound[0] != '\0') {
            EXPECT_GT(played(c.sound), soundBefore);
        }
        // The effect, the chain it sets off and the delayed skills' busy time.
        seconds(3);
        EXPECT_FALSE(dm()->isCancelling());
        if (c.scores) {
            EXPECT_GT(ScoreManager::getInstance()->getScore(), 0);
        }
        if (c.skill == 4) {
            EXPECT_NE(colours(dm()), before);
        }
        if (c.skill == 6) {
            EXPECT_GT(countCells(dm(), BrickData::CELL_BOMB), bombsBefore);
        }
        // The game goes on: a tap shoots.
        tapColumn(2);
        EXPECT_EQ(played("shoot.mp3"), 1);
        // A fresh fixture for the next skill, so the shot count starts at 0 again. The framework
        // calls TearDown once more after the body, which is why each TearDown here is followed by
        // a SetUp, even after the last case.
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

TEST_F(PlayingTest, NothingStaysRegisteredWithTheRulesOnceTheGameIsGoneAndARestartRegistersTheNewOne) {
    // The same outlet is held through both games and the exit, so what is tested is its contents
    // being replaced and cleared, not a new outlet being made.
    RulesOutlet* outlet = RulesOutlet::getInstance();
    startGame();
    GameScene* first = scene();
    EXPECT_EQ(outlet->getPlayingLayer(), layer());
    EXPECT_EQ(outlet->getEnergyBar(), skillLayer()->getEnergyBar());
    EXPECT_EQ(outlet->getSkillBar(), skillLayer());
    EXPECT_NE(outlet->getEffects(), nullptr);
    EXPECT_NE(outlet->getPlayerData(), nullptr);
    // A restart: the new game's pieces replace the old ones, even though the old scene leaves
    // the stage after the new one was made.
    startGame();
    ASSERT_NE(scene(), first);
    EXPECT_EQ(outlet->getPlayingLayer(), layer());
    EXPECT_EQ(outlet->getEnergyBar(), skillLayer()->getEnergyBar());
    EXPECT_EQ(outlet->getSkillBar(), skillLayer());
    // Leaving for another screen: nothing of the game stays registered.
    director()->replaceScene(engine::Scene::create());
    // The switch takes effect over the next frames; the old game's pieces unregister as their
    // scene goes.
    frames(3);
    EXPECT_EQ(scene(), nullptr);
    EXPECT_EQ(outlet->getPlayingLayer(), nullptr);
    EXPECT_EQ(outlet->getEnergyBar(), nullptr);
    EXPECT_EQ(outlet->getSkillBar(), nullptr);
    EXPECT_EQ(outlet->getEffects(), nullptr);
    EXPECT_EQ(outlet->getPlayerData(), nullptr);
    // The rules still work on their defaults: the player's coins come from the store.
    EXPECT_EQ(outlet->getUserCoin(), 0);
}

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

TEST_F(PlayingTest, TheStartLevelFollowsTheBestScore) {
    struct Case {
        int best;
        std::set<int> levels;
    };
    const Case cases[] = {
        {0, {1}},
        {2500, {1, 1001, 2001}},
        {9000, {5001, 6001, 7001}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int game = 0; game < 12; ++game) {
            // Within a case the clock is all that differs from game to game: the third game at
            // best 2500 starts at START_SECONDS + 2000 + 2500. This lets the twelve games draw
            // different levels.
            clock().set(START_SECONDS + 1000.0 * game + c.best);
            startGame({.bestScore = c.best});
            seen.insert(dm()->getCurrLevel());
            // The base lies one below the first level: a game that starts at 2001 has a base of
            // 2000.
            EXPECT_EQ(Constant::BASE_LEVEL + 1, dm()->getCurrLevel());
        }
        // Compares whole sets, so it fails on a level outside the range and also on one that none
        // of the twelve games drew.
        EXPECT_EQ(seen, c.levels) << "best " << c.best;
    }
}

TEST_F(PlayingTest, SwipesFireTheSkillOnlyWhenTheyRiseMoreThanTwentyPointsAndDoNotRunFarRight) {
    struct Case {
        int fromCol;
        int toCol;
        float rise;
        bool fires;
    };
    // A rise of exactly 20 is still a tap. Columns are 132.5 points apart, so one column to the
    // right (132.5) still fires and three (397.5) do not, while three to the left do: only the run
    // to the right is limited.
    const Case cases[] = {
        {1, 1, 25, true},
        {1, 1, 20, false},
        {0, 3, 60, false},
        {3, 0, 60, true},
        {1, 2, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fromCol << "->" << c.toCol << " rise " << c.rise);
        startGame({.chosenSkill = 5});
        EnergyBar* bar = skillLayer()->getEnergyBar();
        bar->setAimIntegral(bar->getCostEnergy() + 5);
        while (!bar->getFull()) frames(1);
        const int shotsBefore = played("shoot.mp3");
        swipe(engine::Vec2(columnCentreX(c.fromCol), 300), engine::Vec2(columnCentreX(c.toCol), 300 + c.rise));
        EXPECT_EQ(!bar->getFull(), c.fires);
        // Each swipe does exactly one thing, so one that fires no skill must have shot a brick.
        EXPECT_EQ(played("shoot.mp3") - shotsBefore, c.fires ? 0 : 1);
        TearDown();
        SetUp();
    }
}

TEST_F(PlayingTest, AGridHangingAboveTheLifeLineDropsFastThenSinksAtTheStageSpeed) {
    startGame();
    loadGrid({"0 0 0 0", "1 2 3 4"});
    // Cancelling the lowest row leaves the grid above the line.
    setShootColor(1);
    tapColumn(0);
    // One counter serves both waits below: up to 60 frames for the first points, and up to 120 in
    // all for the chain to end.
    int waited = 0;
    while (ScoreManager::getInstance()->getScore() == 0 && waited++ < 60) frames(1);
    while (dm()->isCancelling() && waited++ < 120) frames(1);
    // The speed is chosen anew on the frame after the chain, so it is read one frame later.
    frames(1);
    EXPECT_EQ(Constant::FALL_SPEED, GameLayer::HANG_FALL_SPEED);
    waited = 0;
    while (Constant::FALL_SPEED == GameLayer::HANG_FALL_SPEED && waited++ < 120) frames(1);
    EXPECT_EQ(Constant::FALL_SPEED, Constant::FALL_SPEED_DEFAULT);
    const int lowest = lowestBrickRow();
    EXPECT_LE(dm()->calPosition(lowest, 0, false, false).y, Constant::LIFE_LINE_PY);
    // The fast drop moves in whole frames and may run past the line before the speed changes back;
    // up to 15 points below it are allowed.
    EXPECT_GT(dm()->calPosition(lowest, 0, false, false).y, Constant::LIFE_LINE_PY - 15);
}

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

TEST_F(PlayingTest, ATapShootsIntoTheColumnUnderTheFingerAndAGapBelongsToTheColumnOnItsLeft) {
    struct Case {
        float x;
        int col;
    };
    // Columns start at 10 + 132.5 c and are 122.5 wide; the 10-point gaps follow them.
    const Case cases[] = {{5, 0}, {137.5f, 0}, {142.6f, 1}, {400, 2}, {535, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        startGame();
        loadGrid({"0 1 2 3"});
        // A shot comes to rest in the row under the lowest brick, which is the next lower row
        // number.
        const int landing = lowestBrickRow() - 1;
        // Colour 7 matches none of the loaded 0 to 3, so the brick stays where it lands and its
        // column can be read from the grid.
        setShootColor(7);
        tap(engine::Vec2(c.x, 300));
        seconds(0.5f);
        // Builds the whole row, so a brick in a wrong column fails too: for column 1 it is ". 7* .
        // .".
        std::string expected;
        for (int col = 0; col < 4; ++col) expected += std::string(col > 0 ? " " : "") + (col == c.col ? "7*" : ".");
        EXPECT_EQ(rowText(landing), expected);
        EXPECT_EQ(played("cellnone.mp3"), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(PlayingTest, ThePauseOverlaysContinueButtonSaysSoInThePlayersLanguage) {
    for (const char* language : {"en", "cn"}) {
        SCOPED_TRACE(language);
        testsupport::ScopedGameLanguage scoped(language);
        startGame();
        scoreLayer()->setPauseFlag(true);
        engine::Node* overlay = scene()->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG);
        ASSERT_NE(overlay, nullptr);
        std::vector<std::string> words;
        // The words lie two levels down, as labels inside the overlay's buttons. All of them are
        // gathered, so a second worded button would fail the comparison as well.
        for (engine::Node* button : overlay->getChildren())
            for (engine::Node* child : button->getChildren())
                if (auto* word = dynamic_cast<engine::Label*>(child)) words.push_back(word->getString());
        EXPECT_EQ(words, std::vector<std::string>{std::string(language) == "cn" ? "继续" : "CONTINUE"});
        scoreLayer()->setPauseFlag(false);
    }
}

} // namespace
} // namespace scenetest
