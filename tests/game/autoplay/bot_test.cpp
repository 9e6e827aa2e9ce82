// The bot plays whole games headless to their loss.
#include "GameSceneFixture.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "data/Constant.h"
#include "manager/ScoreManager.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"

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

} // namespace
} // namespace scenetest
