// The score keeper: the encoded score, the points per step, combos feeding the energy bar,
// the combo timer, and coins written to the player's store.

#include "GridFixture.h"

#include "data/ChapterBaseData.h"
#include "engine/storage/KeyValueStore.h"
#include "manager/GameState.h"
#include "manager/RulesDefaults.h"
#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "platform/Base64.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace rulestest {
namespace {

using Score = RulesTest;

ScoreManager* score() { return ScoreManager::getInstance(); }

// The text stays empty until points are added, so an untouched score is not the encoding of 0.
// Comparing with both encodeInt2String(40) and "40" shows that the kept text is encoded and
// differs from the plain number.
TEST_F(Score, ScoreIsHeldEncodedAndReportedToThePlayerStore) {
    EXPECT_EQ(score()->getScore(), 0);
    EXPECT_TRUE(score()->getScoreText().empty());
    score()->addScore(40);
    EXPECT_EQ(score()->getScoreText(), encodeInt2String(40));
    EXPECT_NE(score()->getScoreText(), "40");
    score()->addScore(60);
    EXPECT_EQ(score()->getScore(), 100);
    EXPECT_EQ(player.bestSeen, 100);
}

// Three calls from 0 give 10, 20 and 30. The reset goes back to 0 and not to 10, so the first step
// of the next chain is worth 10 again.
TEST_F(Score, BasePointsRiseTenPerStepUntilTheChainEnds) {
    score()->doublingBaseIntegral();
    score()->doublingBaseIntegral();
    score()->doublingBaseIntegral();
    EXPECT_EQ(score()->getBaseIntegral(), 30);
    score()->resetBaseIntegral();
    EXPECT_EQ(score()->getBaseIntegral(), 0);
}

TEST_F(Score, CombosFromTheThirdShowAndFillTheEnergyBar) {
    struct Case {
        bool guide;
        // Totals, not gains. Without the guide the third, fourth and fifth combos add 3, 4 and 5.
        // With it they add 15, 20 and 20: five times the combo number, held at 20 where the fifth
        // would have given 25.
        std::vector<int> aimAfterEachCombo;
    };
    for (const Case& c : {Case{false, {0, 0, 3, 7, 12}}, Case{true, {0, 0, 15, 35, 55}}}) {
        SCOPED_TRACE(c.guide ? "skill guide pending" : "no guide");
        // The combo count lives in the keeper, so the second case needs a new one. The bars and
        // the player outlive the loop pass and are put back by hand.
        ScoreManager::destory();
        energyBar.aim = 0;
        skillBar.comboEffects.clear();
        player.guideUseSkill = c.guide;
        for (size_t i = 0; i < c.aimAfterEachCombo.size(); ++i) {
            score()->addCombo(false);
            EXPECT_EQ(energyBar.aim, c.aimAfterEachCombo[i]) << "combo " << i + 1;
        }
        EXPECT_EQ(skillBar.comboEffects, (std::vector<int>{3, 4, 5}));
    }
}

TEST_F(Score, EnergyPerComboStopsAtTwenty) {
    for (int i = 0; i < 19; ++i) score()->addCombo(false);
    // Both differences below count from the total after combo 19, so 20 and then 40 mean that
    // combo 21 added 20 and not 21.
    const int before = energyBar.aim;
    score()->addCombo(false);
    EXPECT_EQ(energyBar.aim - before, 20) << "combo 20";
    score()->addCombo(false);
    EXPECT_EQ(energyBar.aim - before, 40) << "combo 21";
}

TEST_F(Score, SkillCombosShowButNeverFillTheBar) {
    score()->addCombo(true);
    score()->addCombo(true);
    score()->addCombo(true);
    EXPECT_EQ(score()->getCombo(), 3);
    EXPECT_EQ(skillBar.comboEffects, (std::vector<int>{3}));
    EXPECT_EQ(energyBar.aim, 0);
}

TEST_F(Score, ComboLapsesOnlyAfterMoreThanTwoSeconds) {
    score()->addCombo(false);
    score()->addCombo(false);
    // Steps of 1.0 and 0.25 are exact in a float, so the sum is exactly 2.0 at the first check and
    // 2.25 at the second, with no rounding to blur the limit.
    score()->addComboIntervalTime(1.0f);
    score()->addComboIntervalTime(1.0f);
    EXPECT_EQ(score()->getCombo(), 2) << "2.0 s exactly";
    score()->addComboIntervalTime(0.25f);
    EXPECT_EQ(score()->getCombo(), 0);

    score()->addCombo(false); // restarts the timer
    // Time left over from the lapsed combo would push 1.5 s past the limit, so a surviving combo
    // shows that the count began again from zero.
    score()->addComboIntervalTime(1.5f);
    EXPECT_EQ(score()->getCombo(), 1);
}

TEST_F(Score, CoinsGoStraightToTheStore) {
    player.coins = 7;
    score()->addCoin(1);
    score()->addCoin(1);
    EXPECT_EQ(score()->getCurrGameGainCoin(), 2);
    EXPECT_EQ(player.coins, 9);
    player.coins = 50; // changed elsewhere (the shop)
    EXPECT_EQ(score()->getCoin(), 50) << "read from the store, not the cache";
}

TEST(RulesDefaults, StageRecordGivesItsWeightsByType) {
    _ChapterProperty stage;
    stage.level = 1001;
    stage.colorCount = 5;
    stage.fallSpeed = 44;
    // Each type gets a different weight, 0 to 80, so a weight that lands in the wrong slot shows.
    for (int type = 0; type < 9; ++type) stage.brickInfos.push_back({type, type * 10});
    const StageSettings settings = GameDataStageTable::toStageSettings(stage);
    EXPECT_EQ(settings.colorCount, 5);
    EXPECT_EQ(settings.fallSpeed, 44);
    for (int type = 0; type < 9; ++type) EXPECT_EQ(settings.cellWeights[type], type * 10);
}

TEST(RulesDefaults, CoinsReachThePlayersStoredRecord) {
    // This test has no fixture, so it prepares its own surroundings. The folder comes before the
    // store is reopened, and the store is closed at the end while the folder still exists.
    testsupport::ScopedWritableDir writable;
    engine::KeyValueStore::getInstance().reopen();
    GameState::get().reset();

    UserDataManager::getInstance()->setUserCoin(30);
    ScoreManager::getInstance()->addCoin(1);
    EXPECT_EQ(UserDataManager::getInstance()->getUserCoin(), 31);
    EXPECT_EQ(ScoreManager::getInstance()->getCoin(), 31);

    GameState::get().reset();
    engine::KeyValueStore::getInstance().close();
}

} // namespace
} // namespace rulestest
