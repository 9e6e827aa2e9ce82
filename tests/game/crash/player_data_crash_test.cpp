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

#include <cstdlib>
#include <random>
#include <string>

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

} // namespace
