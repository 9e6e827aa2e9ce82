/*
 * Exercises the player's saved data against a test store: first-run values, stored keys and
 * encodings, the best score, skills, payments and score uploads. Tests write through the manager,
 * then read back through it or straight from the store. Dropping the manager or restarting the
 * game in between separates what is saved from what lives in the object. The shop tests also build
 * a skill table in memory, which has to be parsed before a price can be looked up. Uploads go to a
 * recording server whose call list shows their order.
 */
#include "PlayerStoreFixture.h"

#include "engine/base/Log.h"
#include "manager/CoinLedger.h"
#include "manager/GameDataManager.h"
#include "manager/UserDataManager.h"
#include "table/ExcelParser.h"
#include "table/Util.h"
#include "support/AssertionLines.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class UserDataManagerTest : public PlayerStoreFixture {
protected:
    // Fetches the instance on each call instead of keeping a pointer, so a test can go on after
    // destory() or restartGame() without holding the earlier object.
    UserDataManager* user() { return UserDataManager::getInstance(); }
};

TEST_F(UserDataManagerTest, FirstEntryIsTrueOnlyOnceAndFirstRunValuesAreSet) {
    EXPECT_TRUE(user()->getIsFirstEnter());
    EXPECT_FALSE(user()->getIsFirstEnter());
    // Dropping the object shows that the first-entry answer is kept in the store; a flag held in
    // the object would be true again here.
    UserDataManager::destory();
    EXPECT_FALSE(user()->getIsFirstEnter());

    user()->setUserMaxIntegral(80);                  // a best from before stays
    user()->setIntegerForKey("got_reward_count", 3); // and so does the reward count
    user()->setUserCoin(55);
    user()->initFirstEnterUserData();

    EXPECT_EQ(user()->getUserCoin(), 0);
    EXPECT_EQ(user()->getUserMaxIntegral(), 80);
    EXPECT_EQ(user()->getUserBackgroundAudioVolume(), 0.5f);
    EXPECT_EQ(user()->getUserSkillIndex(), 1);
    std::vector<int> owned, notOwned;
    user()->getBuiedSkillIndex(owned);
    user()->getNotBuiedSkillIndex(notOwned);
    EXPECT_THAT(owned, ElementsAre(1));
    EXPECT_THAT(notOwned, ElementsAre(2, 3, 4, 5, 6, 7, 8));
    EXPECT_TRUE(user()->isGuideShootBrick());
    EXPECT_TRUE(user()->isGuideUseSkill());
    EXPECT_EQ(user()->getUserName(), "");
    EXPECT_EQ(user()->getRestTimeRewardInSec(), 0);
    // This reads the entry set above as got_reward_count, so 3 means the first-run setup left it
    // alone.
    EXPECT_EQ(user()->getViewADsCount(), 3);
    EXPECT_TRUE(store().hasKey("got_reward_last_time"));
}

// The first-run setup is not called here. The volume then reads 0.0 and the skill index 0, not the
// 0.5 and 1 that initFirstEnterUserData writes, and both guides read as false, not true.
TEST_F(UserDataManagerTest, AbsentEntriesReadAsTheirDefaults) {
    EXPECT_EQ(user()->getUserCoin(), 0);
    EXPECT_EQ(user()->getUserMaxIntegral(), 0);
    EXPECT_EQ(user()->getUserBackgroundAudioVolume(), 0.0f);
    EXPECT_EQ(user()->getUserSkillIndex(), 0);
    EXPECT_FALSE(user()->isGuideShootBrick());
    EXPECT_FALSE(user()->isGuideUseSkill());
    EXPECT_EQ(user()->getUserName(), "");
    EXPECT_EQ(user()->getViewADsCount(), 0);
    std::vector<int> owned;
    user()->getBuiedSkillIndex(owned);
    EXPECT_TRUE(owned.empty());
}

// Key and value are both stored encoded, so the plain names must be absent. The literals pin the
// exact bytes: after a change of encoding, set and get would still agree with each other, but
// existing saves could no longer be read.
TEST_F(UserDataManagerTest, CoinsAndBestScoreAreEncodedEntriesByteForByte) {
    user()->setUserCoin(7);
    user()->setUserMaxIntegral(1234);
    EXPECT_EQ(store().getStringForKey("dXNlcmRhdGFfY29pbg=="), "Nw==");             // "7"
    EXPECT_EQ(store().getStringForKey("dXNlcmRhdGFfbWF4X2ludGVncmFs"), "MTIzNA=="); // "1234"
    EXPECT_FALSE(store().hasKey("userdata_coin"));
    EXPECT_FALSE(store().hasKey("userdata_max_integral"));

    user()->setUserCoin(-20); // no sign check: callers do the sums
    EXPECT_EQ(user()->getUserCoin(), -20);
}

TEST_F(UserDataManagerTest, PlainEntriesUseTheirKeysAndKinds) {
    user()->setUserBackgroundAudioVolume(0.25f);
    user()->setUserName("Ann");
    user()->setUserSkillIndex(4);
    user()->setGuideShootedBrick();
    user()->setGuideUsedSkill();
    // The count starts from an absent entry, which reads as 0, so two calls leave 2.
    user()->addViewADsCount();
    user()->addViewADsCount();
    EXPECT_EQ(store().getFloatForKey("userdata_audio"), 0.25f);
    EXPECT_EQ(store().getStringForKey("userdata_name"), "Ann");
    EXPECT_EQ(store().getIntegerForKey("userdata_use_skill_index"), 4);
    EXPECT_TRUE(store().hasKey("newbie_guide_shoot_brick"));
    // The fallback is true, so false can come only from a stored false. With a fallback of false a
    // missing entry would pass too.
    EXPECT_FALSE(store().getBoolForKey("newbie_guide_shoot_brick", true));
    EXPECT_FALSE(store().getBoolForKey("newbie_guide_use_skill", true));
    EXPECT_EQ(store().getIntegerForKey("got_reward_count"), 2);
}

TEST_F(UserDataManagerTest, BestScoreOnlyRisesAndTheBeyondFlagCoversOneGame) {
    user()->setUserMaxIntegral(80);
    user()->setUserMaxIntegral(50);
    EXPECT_EQ(user()->getUserMaxIntegral(), 80);

    // The comparison is strict: a score equal to the best of 80 leaves the flag down, and 81
    // raises it.
    user()->recordUserMaxIntegral(80);
    EXPECT_FALSE(user()->isBeyondMaxScore());
    user()->recordUserMaxIntegral(81);
    EXPECT_TRUE(user()->isBeyondMaxScore());
    EXPECT_EQ(user()->getUserMaxIntegral(), 80); // recording never writes

    // The flag lives in the object, so a new object starts with it down.
    UserDataManager::destory(); // the next game
    EXPECT_FALSE(user()->isBeyondMaxScore());
}

TEST_F(UserDataManagerTest, SkillsOwnedAndChosen) {
    user()->initFirstEnterUserData();
    // Coins play no part in this call: the setup left 0, and skill 3 still becomes owned and
    // chosen. purchaseSkill is the call that checks the price.
    user()->buySkillByIndex(3);
    EXPECT_EQ(user()->getUserSkillIndex(), 3);

    std::vector<int> owned = {99}; // both append to what is there
    std::vector<int> notOwned = {98};
    user()->getBuiedSkillIndex(owned);
    user()->getNotBuiedSkillIndex(notOwned);
    EXPECT_THAT(owned, ElementsAre(99, 1, 3));
    EXPECT_THAT(notOwned, ElementsAre(98, 2, 4, 5, 6, 7, 8));

    user()->buySkillByIndex(9); // no owned key outside 1..8, but still chosen
    EXPECT_FALSE(store().hasKey("userdata_use_skill_index_9"));
    EXPECT_EQ(user()->getUserSkillIndex(), 9);

    testsupport::ExpectAssertionLines expectedAssertion;
    engine::ScopedLogCapture logs;
    // Index 0 trips an assertion that is logged but does not end the call, so 0 is stored all the
    // same.
    user()->setUserSkillIndex(0);
    EXPECT_TRUE(logs.contains("Assert failed"));
    EXPECT_EQ(user()->getUserSkillIndex(), 0);
}

// Serves a hand-made "skill" table file to the table reader.
class SkillTableFiles : public CT::IPlatformFunc {
public:
    // Builds the whole file once, front to back: version, counts, column entries, then the rows.
    // Nothing in the bytes separates one value from the next, so the order and width of each write
    // have to match what the reader takes.
    explicit SkillTableFiles(const std::map<int, int>& pricesById) {
        putInt32(CT::ExcelParser::FILE_VERSION);
        putInt16(static_cast<int16_t>(pricesById.size()));
        // This has to equal the number of putColumn calls below, or the first row would be read
        // from the wrong place.
        putInt16(4);
        putInt16(0);
        putInt16(CT::ExcelParser::NO_SECOND_KEY);
        putColumn("ID", CT::ExcelParser::TYPE_INT32);
        putColumn("name", CT::ExcelParser::TYPE_STRING);
        putColumn("energy", CT::ExcelParser::TYPE_INT32);
        putColumn("coin", CT::ExcelParser::TYPE_INT32);
        // The map walks its ids in rising order, so the rows are sorted by ID. Each row gives its
        // values in the order of the columns above.
        for (const auto& [id, price] : pricesById) {
            putInt32(id);
            putString("skill" + std::to_string(id));
            putInt32(100);
            putInt32(price);
        }
    }
    void log(const char*) override {}
    // Answers only to the exact name skill.bytes, which fits the empty path set in loadSkillTable;
    // another name gives null and size 0. Each call returns a new copy owned by the caller, so
    // bytes_ stays intact for later loads.
    std::unique_ptr<unsigned char[]> getFileData(const std::string& path, std::size_t& size) override {
        size = 0;
        if (path != "skill.bytes") return nullptr;
        auto data = std::make_unique<unsigned char[]>(bytes_.size());
        std::memcpy(data.get(), bytes_.data(), bytes_.size());
        size = bytes_.size();
        return data;
    }

private:
    void putInt32(int32_t v) {
        // The low byte goes first: 300 becomes 2c 01 00 00. The cast to unsigned takes a negative
        // value's bits as they are.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    }
    void putInt16(int16_t v) {
        for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<unsigned char>((static_cast<uint16_t>(v) >> (8 * i)) & 0xff));
    }
    // A four-byte length comes before the characters and no zero ends them, so "coin" takes 8
    // bytes.
    void putString(const std::string& s) {
        putInt32(static_cast<int32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void putColumn(const std::string& name, uint8_t code) {
        putString(name);
        bytes_.push_back(code);
    }
    std::vector<unsigned char> bytes_;
};

class UserDataManagerShopTest : public UserDataManagerTest {
protected:
    // The file source and path must be in place before parseConfigData reads. The table and
    // manager of an earlier load are let go first, so that the new prices are the ones seen.
    void loadSkillTable(const std::map<int, int>& prices) {
        files_ = std::make_unique<SkillTableFiles>(prices);
        CT::Util::s_PlatformFuncImpl = files_.get();
        CT::ExcelParser::SetPath("");
        CT::ExcelParser::Remove("skill");
        GameDataManager::destroyInstance();
        GameDataManager::getInstance()->parseConfigData();
        // A failed ASSERT leaves this helper, not the test that called it. Skill 2 is the probe,
        // so each table passed in needs a row with ID 2.
        ASSERT_NE(GameDataManager::getInstance()->getSkillBaseData()->getSkillPropertyById(2), nullptr);
    }
    // The fixture's reset of the game state lets the tables go.
    void TearDown() override {
        // files_ dies with the test object, so the global pointer must stop pointing at it before
        // then.
        CT::Util::s_PlatformFuncImpl = previous_;
        UserDataManagerTest::TearDown();
    }

private:
    // Taken when the test object is built, before loadSkillTable replaces the pointer, so TearDown
    // can put back what was there.
    CT::IPlatformFunc* previous_ = CT::Util::s_PlatformFuncImpl;
    std::unique_ptr<SkillTableFiles> files_;
};

TEST_F(UserDataManagerShopTest, CanBuyComparesCoinsWithTheFirstNotOwnedSkillOnly) {
    loadSkillTable({{1, 0}, {2, 500}, {3, 300}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}});
    user()->initFirstEnterUserData();
    // With 1 and 3 owned, the first skill not owned is 2, at 500 coins.
    user()->buySkillByIndex(3);

    user()->setUserCoin(499); // skill 4 costs only 10, but skill 2 is the one compared
    EXPECT_FALSE(user()->isCanBuySkill());
    user()->setUserCoin(500);
    EXPECT_TRUE(user()->isCanBuySkill());

    // With all eight owned there is no skill left to compare, so the answer is false however many
    // coins there are.
    for (int id = 1; id <= 8; ++id) user()->buySkillByIndex(id);
    user()->setUserCoin(1000000);
    EXPECT_FALSE(user()->isCanBuySkill());
}

TEST_F(UserDataManagerShopTest, SkillMissingFromTheTableCannotBeBought) {
    loadSkillTable({{1, 0}, {2, 5}});
    user()->initFirstEnterUserData();
    // With 1 and 2 owned the next candidate is 3, which the table lacks. A missing price must not
    // count as 0, or 1000 coins would be enough.
    user()->buySkillByIndex(2);
    user()->setUserCoin(1000);
    engine::ScopedLogCapture logs;
    EXPECT_FALSE(user()->isCanBuySkill()); // skill 3 has no record
    EXPECT_TRUE(logs.contains("no skill 3"));
}

TEST_F(UserDataManagerShopTest, APurchaseChecksOwnershipAndCoinsThenPaysGrantsAndChoosesTogether) {
    loadSkillTable({{1, 0}, {2, 400}, {3, 300}});
    struct Case {
        const char* name;
        int coins;
        int skill;
        bool ownedBefore;
        SkillPurchase::Outcome outcome;
        int coinsAfter;
        int missing;
    };
    const Case cases[] = {
        {"bought", 1000, 2, false, SkillPurchase::Bought, 600, 0},
        {"exactly the price", 400, 2, false, SkillPurchase::Bought, 0, 0},
        {"owned already: nothing paid", 1000, 2, true, SkillPurchase::AlreadyOwned, 1000, 0},
        {"short of coins", 350, 2, false, SkillPurchase::TooFewCoins, 350, 50},
        {"no row in the table: never for nothing", 1000, 4, false, SkillPurchase::NoPrice, 1000, 0},
        {"no such skill", 1000, 9, false, SkillPurchase::NoPrice, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Without this reset, skill 2 bought in the first case would
        // already be owned in the second.
        user()->initFirstEnterUserData();
        user()->setUserCoin(c.coins);
        if (c.ownedBefore) user()->buySkillByIndex(c.skill);
        // buySkillByIndex also chooses the skill, so the choice goes back to 1. That lets the last
        // check tell a refused purchase from a granted one.
        user()->setUserSkillIndex(1);
        engine::ScopedLogCapture quiet;
        const SkillPurchase result = user()->purchaseSkill(c.skill);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.coinsMissing, c.missing);
        // coinsLeft is filled in for refusals too: 350 coins against a price of 400 give 350 left
        // and 50 missing.
        EXPECT_EQ(result.coinsLeft, c.coinsAfter);
        EXPECT_EQ(user()->getUserCoin(), c.coinsAfter);
        std::vector<int> owned;
        user()->getBuiedSkillIndex(owned);
        const bool owns = std::find(owned.begin(), owned.end(), c.skill) != owned.end();
        EXPECT_EQ(owns, c.ownedBefore || c.outcome == SkillPurchase::Bought);
        EXPECT_EQ(user()->getUserSkillIndex(), c.outcome == SkillPurchase::Bought ? c.skill : 1);
    }
    // A second purchase of the same skill pays nothing.
    user()->initFirstEnterUserData();
    user()->setUserCoin(1000);
    EXPECT_EQ(user()->purchaseSkill(2).outcome, SkillPurchase::Bought);
    EXPECT_EQ(user()->purchaseSkill(2).outcome, SkillPurchase::AlreadyOwned);
    EXPECT_EQ(user()->getUserCoin(), 600);
}

TEST_F(UserDataManagerTest, AContinueIsPaidOnlyWithTheCoinsForItAndWrittenInTheLedger) {
    struct Case {
        const char* name;
        int coins;
        int price;
        bool paid;
        int coinsAfter;
    };
    const Case cases[] = {
        {"more than enough", 1000, 300, true, 700},
        {"exactly the price", 300, 300, true, 0},
        {"one coin short: nothing paid", 299, 300, false, 299},
        {"a negative price is no gift", 10, -300, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartGame();
        user()->setUserCoin(c.coins);
        engine::ScopedLogCapture quiet;
        // A price of -300 would pass a plain comparison with 10 coins, and subtracting it would
        // leave 310, so the sign of the price needs its own check.
        EXPECT_EQ(user()->payForContinue(c.price), c.paid);
        EXPECT_EQ(user()->getUserCoin(), c.coinsAfter);
        // The reference belongs to this game's ledger and is not used after the restart below.
        const std::vector<CoinLedger::Entry>& ledger = CoinLedger::getInstance()->entries();
        // This is an ASSERT because ledger[0] does not exist when the ledger is empty.
        ASSERT_EQ(ledger.size(), c.paid ? 1u : 0u);
        if (c.paid) {
            EXPECT_EQ(ledger[0].reason, CoinLedger::Reason::CONTINUE);
            EXPECT_EQ(ledger[0].before, c.coins);
            EXPECT_EQ(ledger[0].after, c.coinsAfter);
        }
        restartGame();
        EXPECT_EQ(user()->getUserCoin(), c.coinsAfter) << "as saved";
    }
}

TEST_F(UserDataManagerTest, AContinueTheFileRefusesIsPaidForTheSessionAndNeverTwice) {
    user()->setUserCoin(1000);
    // The refusal names the encoded key, since that is where the coins are stored. If it could not
    // be set up, the rest would prove nothing.
    ASSERT_TRUE(refuseWritesOf(encodedKey(UserDataManager::KEY_COIN)));
    engine::ScopedLogCapture quiet;
    EXPECT_TRUE(user()->payForContinue(300));
    EXPECT_EQ(user()->getUserCoin(), 700);
    // The file takes writes again: the payment goes with the next write, once.
    ASSERT_TRUE(acceptWritesAgain());
    // Writing an unrelated entry carries the waiting coins out. After the restart, 1000 would mean
    // the payment was lost and 400 that it was taken twice.
    user()->setUserName("Later");
    restartGame();
    EXPECT_EQ(user()->getUserCoin(), 700);
}

TEST_F(UserDataManagerTest, CanBuyWithoutAnySkillTableIsFalse) {
    // No table is parsed after this, so skill 2 has no price to compare and 1000 coins do not
    // help.
    GameDataManager::destroyInstance();
    user()->initFirstEnterUserData();
    user()->setUserCoin(1000);
    EXPECT_FALSE(user()->isCanBuySkill());
}

// The game-server client as a recording stand-in.
class RecordingServer : public IBestScoreServer {
public:
    std::map<int, int> bestByLevel;
    std::vector<std::string> calls;

    // False means that the level has no recorded score; score is then left untouched.
    bool getMySelfBestScore(int level, int& score) override {
        const auto found = bestByLevel.find(level);
        if (found == bestByLevel.end()) return false;
        score = found->second;
        return true;
    }
    // Updates the record as well as the call list, so a later upload in the same test is compared
    // with the new best.
    void setMySelfBestScore(int level, int score) override {
        bestByLevel[level] = score;
        calls.push_back("set " + std::to_string(level) + " " + std::to_string(score));
    }
    void saveUserCache() override { calls.push_back("save"); }
    void uploadScore(int level, int score) override {
        calls.push_back("upload " + std::to_string(level) + " " + std::to_string(score));
    }
};

TEST_F(UserDataManagerTest, UploadSendsOnlyAScoreAboveTheRecordsBest) {
    RecordingServer server;
    server.bestByLevel[1] = 100;
    UserDataManager::setBestScoreServer(&server);

    user()->uploadBestScore(1, 100);
    user()->uploadBestScore(1, 99);
    EXPECT_TRUE(server.calls.empty());

    user()->uploadBestScore(1, 150);
    // The record is set and saved before the upload, so the new best is already kept locally when
    // the score is sent.
    EXPECT_THAT(server.calls, ElementsAre("set 1 150", "save", "upload 1 150"));
    EXPECT_EQ(server.bestByLevel[1], 150);

    server.calls.clear();
    // A missing best is not taken as 0, which a score of 10 would beat.
    user()->uploadBestScore(2, 10); // no score of that level in the record
    EXPECT_TRUE(server.calls.empty());

    UserDataManager::destory(); // the hook outlives the per-game object
    user()->uploadBestScore(1, 151);
    EXPECT_THAT(server.calls, ElementsAre("set 1 151", "save", "upload 1 151"));
}

TEST_F(UserDataManagerTest, UploadWithoutGameServerClientSendsNothing) {
    RecordingServer server;
    server.bestByLevel[1] = 100;
    UserDataManager::setBestScoreServer(&server);
    UserDataManager::setBestScoreServer(nullptr); // the client went away
    engine::ScopedLogCapture logs;
    // 500 beats the recorded 100, so it would be sent if the earlier server were still in use.
    user()->uploadBestScore(1, 500);
    EXPECT_TRUE(logs.contains("kept locally"));
    EXPECT_TRUE(server.calls.empty());
    EXPECT_EQ(server.bestByLevel[1], 100);
}

} // namespace
