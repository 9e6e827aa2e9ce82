// The bot plays whole games headless to their loss.
#include "GameSceneFixture.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "data/Constant.h"
#include "manager/ScoreManager.h"
#include "scene/GameLayer.h"
#include "entity/Brick.h"
#include "manager/DataManager.h"
#include "scene/GameScene.h"

#include <algorithm>

namespace scenetest {
namespace {

class BotTest : public GameSceneTest {};

// Ten minutes of play at most; the sinking and the creeping life line end every game sooner.
constexpr long MAX_FRAMES = 60L * 60 * 40;

TEST_F(BotTest, ABotGameEndsWithALossAndASaneResult) {
    for (int skill : {1, 8}) {
        ReplayPlayerSetup player;
        player.skill = skill;
        GameSession session(player, START_SECONDS + skill, 1.0f / 60.0f);
        GameBot bot;
        session.setBot(&bot);
        session.start();
        const long ran = session.runUntilLost(MAX_FRAMES);
        ASSERT_TRUE(GameSession::isLost()) << "skill " << skill << " ran " << ran;
        EXPECT_GT(bot.shots(), 10);
        const int score = ScoreManager::getInstance()->getScore();
        EXPECT_GT(score, 0);
        EXPECT_EQ(score % 10, 0);
        EXPECT_GE(dm()->getCurrLevel(), 1);
        EXPECT_LE(dm()->getCurrLevel(), Constant::BASE_LEVEL + 137);
        EXPECT_NE(scene()->getChildByTag(GameLayer::GAME_OVER_TAG), nullptr);
        // The end of the game runs on without the bot and without a crash.
        session.setBot(nullptr);
        for (int i = 0; i < 300; ++i) session.step();
        TearDown();
        SetUp();
    }
}

// A player who gives up shoots where nothing matches and the bricks reach lowest. Checked on
// the grids of a played game, for every shoot colour: the column chosen takes the shot without
// a match, and no other such column is filled further down.
TEST_F(BotTest, TheLosingColumnMatchesNothingAndIsFilledLowest) {
    GameSession session(ReplayPlayerSetup{}, START_SECONDS, 1.0f / 60.0f);
    session.start();
    GameBot bot;
    session.setBot(&bot);
    int checked = 0;
    for (int frame = 0; frame < 60 * 20 && !GameSession::isLost(); ++frame) {
        session.step();
        if (frame % 30 != 0 || dm()->isCancelling()) continue;
        BrickGrid& grid = dm()->getBrickActualData();
        const int rows = dm()->getRowCount();
        for (int color = 0; color < 8; ++color) {
            int lowest = rows;
            for (int c = 0; c < dm()->getColCount(); ++c) {
                const int landing = static_cast<int>(dm()->findEmptyPlace(c).x);
                if (landing < 0 || landing + 1 >= rows) continue;
                const BrickData* upper = grid[landing + 1][c].get();
                const bool match = !isEmptyCell(upper) && upper->getCancellType() != BrickData::CELL_WHITE &&
                                   upper->getBackupColorIndex() == color;
                if (!match) lowest = std::min(lowest, landing);
            }
            const int col = bot.chooseLosingColumn(*dm(), color);
            if (lowest == rows) {
                EXPECT_EQ(col, -1) << "frame " << frame << " colour " << color;
                continue;
            }
            ASSERT_GE(col, 0) << "frame " << frame << " colour " << color;
            EXPECT_EQ(static_cast<int>(dm()->findEmptyPlace(col).x), lowest) << "frame " << frame << " colour " << color;
            const BrickData* upper = grid[static_cast<int>(dm()->findEmptyPlace(col).x) + 1][col].get();
            EXPECT_FALSE(!isEmptyCell(upper) && upper->getCancellType() != BrickData::CELL_WHITE &&
                         upper->getBackupColorIndex() == color)
                << "frame " << frame << " colour " << color;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace
} // namespace scenetest
