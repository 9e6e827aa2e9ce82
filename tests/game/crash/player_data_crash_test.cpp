// The game killed (SIGKILL) at random moments while it writes the player's data: coins, best
// score and the music setting in the key-value store, and the player's name in the scrambled
// user cache file. After every kill the data read back is one of the states that existed
// before it: the last write the game had finished, or the one under way; never torn, never
// older than the last finished write.
#include "manager/GameState.h"
#include "manager/UserDataManager.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/User.h"

#include "support/KilledWriter.h"
#include "support/TempDir.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::string nameFor(int step) { return "player" + std::to_string(step); }

// The skill chosen at `step`: one of the eight, changing every step.
int skillFor(int step) { return 1 + step % 8; }

// What the game holds after `step` finished writes.
void writeStep(int step) {
    UserDataManager* player = UserDataManager::getInstance();
    player->setUserCoin(step);
    player->setUserMaxIntegral(step);
    player->setUserBackgroundAudioVolume(static_cast<float>(step % 100) / 100.0f);
    player->setUserSkillIndex(skillFor(step));
    CSNSManager* sns = CSNSManager::GetInstance();
    sns->GetMySelf()->name = nameFor(step);
    sns->GetMySelf()->uid = step;
    sns->OnSaveUserCacheData();
}

// The step a name belongs to, or -1.
int stepOfName(const std::string& name) {
    if (name.rfind("player", 0) != 0) return -1;
    return std::atoi(name.c_str() + 6);
}

TEST(PlayerDataCrash, AKilledGameKeepsEveryFinishedWriteAndTearsNothing) {
    testsupport::ScopedWritableDir writable;
    std::mt19937 random(20261224);
    int next = 1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Nothing of the game may be open in this process while the child writes.
        engine::KeyValueStore::getInstance().close();
        const int count = 5 + static_cast<int>(random() % 60);
        const int delayMicros = static_cast<int>(random() % 20000);
        const int finished = testsupport::writeAndKill(next, count, delayMicros, [](int step) {
            static engine::ScopedLogCapture quiet; // the client logs every save
            writeStep(step);
        });
        ASSERT_GE(finished, next);

        // Read back as the next start of the game would.
        engine::KeyValueStore::getInstance().reopen();
        GameState::get().reset();
        UserDataManager* player = UserDataManager::getInstance();
        const int coins = player->getUserCoin();
        const int best = player->getUserMaxIntegral();
        const float volume = player->getUserBackgroundAudioVolume();
        const int skill = player->getUserSkillIndex();
        const int named = stepOfName(CSNSManager::GetInstance()->GetMySelf()->name);
        // Each entry holds the finished step or the one under way, and each write of a step
        // follows the one before it, so no entry is ahead of the one written before it.
        for (int value : {coins, best, named}) {
            EXPECT_GE(value, finished) << "a finished write was lost";
            EXPECT_LE(value, finished + 1) << "a value from no step";
        }
        EXPECT_LE(best, coins);
        EXPECT_LE(named, best);
        // The setting is written after the best score: it is the best score's step or the one
        // before it.
        const float ofBest = static_cast<float>(best % 100) / 100.0f;
        const float ofStepBefore = static_cast<float>((best - 1) % 100) / 100.0f;
        EXPECT_TRUE(volume == ofBest || volume == ofStepBefore) << volume << " with best " << best;
        // So is the chosen skill, written after the setting.
        EXPECT_TRUE(skill == skillFor(best) || skill == skillFor(best - 1)) << skill << " with best " << best;
        if (skill == skillFor(best)) {
            EXPECT_EQ(volume, ofBest) << "the skill is ahead of the setting";
        }
        // The cache file is written last: once it holds the best score's step, every entry of
        // that step is stored.
        if (named == best) {
            EXPECT_EQ(volume, ofBest) << "the cache file is ahead of the setting";
            EXPECT_EQ(skill, skillFor(best)) << "the cache file is ahead of the skill";
        }
        EXPECT_EQ(CSNSManager::GetInstance()->GetMySelf()->uid, named) << "the cache file is whole";
        GameState::get().reset();
        // No frame loop here: free what the round handed out autoreleased, as a frame's end
        // would.
        engine::AutoreleasePool::getInstance().clear();
        next = finished + 2;
    }
}

// The purchase case. Each pair of steps is one visit to the shop: an even step gives the
// player the coins before the purchase and takes back the skill on sale (in one batch, so that
// it is a state of its own), the odd step buys it. Every pair has its own coins, so the coins
// read back tell which step and which side of the purchase they belong to.
constexpr int kPrice = 400;
constexpr int kCoinsBefore = 500;
constexpr int kCoinsAfter = kCoinsBefore - kPrice;

int skillOnSale(int pair) { return 2 + pair % 7; }

void shopStep(int step) {
    UserDataManager* player = UserDataManager::getInstance();
    const int pair = step / 2;
    if (step % 2 == 0) {
        engine::KeyValueStore::Batch visit(engine::KeyValueStore::getInstance());
        player->setUserCoin(pair * 1000 + kCoinsBefore);
        player->setBoolForKey(UserDataManager::KEY_SKILL_OWNED_PREFIX + std::to_string(skillOnSale(pair)), false);
        player->setUserSkillIndex(1);
    } else if (player->purchaseSkillAt(skillOnSale(pair), kPrice).outcome != SkillPurchase::Bought) {
        std::_Exit(4); // not a kill: the writer ends on its own and the test fails
    }
}

TEST(PlayerDataCrash, AKilledPurchaseNeverTakesCoinsWithoutTheSkillNorGivesTheSkillForNothing) {
    testsupport::ScopedWritableDir writable;
    std::mt19937 random(20270102);
    int next = 0;
    int killedInPurchase = 0;
    std::vector<std::string> broken;
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        engine::KeyValueStore::getInstance().close();
        // A few steps, then a kill a little later: most kills land in the first writes of a
        // step, and every other step is a purchase.
        const int count = 1 + static_cast<int>(random() % 6);
        const int delayMicros = static_cast<int>(random() % 400);
        const int finished = testsupport::writeAndKill(next, count, delayMicros, [](int step) { shopStep(step); });
        ASSERT_GE(finished, next) << "round " << round;

        engine::KeyValueStore::getInstance().reopen();
        GameState::get().reset();
        UserDataManager* player = UserDataManager::getInstance();
        const int coins = player->getUserCoin();
        const int pair = coins / 1000;
        const bool paid = coins % 1000 == kCoinsAfter;
        std::vector<int> owned;
        player->getBuiedSkillIndex(owned);
        const bool ownsSkill = std::find(owned.begin(), owned.end(), skillOnSale(pair)) != owned.end();
        const int step = 2 * pair + (paid ? 1 : 0);
        std::string fault;
        if (coins % 1000 != kCoinsBefore && coins % 1000 != kCoinsAfter) {
            fault = "coins from no step";
        } else if (step < finished || step > finished + 1) {
            fault = "coins of step " + std::to_string(step) + " after step " + std::to_string(finished);
        } else if (paid && !ownsSkill) {
            fault = "coins paid without the skill owned";
        } else if (!paid && ownsSkill) {
            fault = "the skill owned without paying";
        } else if (paid && player->getUserSkillIndex() != skillOnSale(pair)) {
            fault = "the skill bought but not chosen";
        }
        if (!fault.empty()) broken.push_back("round " + std::to_string(round) + ": " + fault);
        if (finished % 2 == 0 && step == finished + 1) ++killedInPurchase;
        GameState::get().reset();
        engine::AutoreleasePool::getInstance().clear();
        // The next round starts a new visit.
        next = (std::max(finished, step) / 2 + 1) * 2;
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << kRounds << " kills, first: " << broken.front();
    // The kills did reach purchases under way (their new state committed before the kill).
    EXPECT_GT(killedInPurchase, 0);
}

} // namespace
