/*
 * Keeps the player's lasting values and the rules for changing them. Coins and best score go
 * through ConfigureReader, the other values straight to the key-value store. Operations that move
 * coins share one pattern: read the balance, refuse if need be, open a batch, write the changes,
 * record the old and new balance in the ledger, then commit. A refused commit does not undo the
 * changes, so callers must tell "not saved" from "not done".
 */
#include "manager/UserDataManager.h"

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "manager/CoinLedger.h"
#include "manager/GameDataManager.h"
#include "manager/GameState.h"
#include "platform/TimeUtils.h"
#include "tavosns/ConfigureReader.h"

#include <climits>
#include <ctime>
#include <memory>

namespace {

// Kept outside the instance, so destory() does not clear it. It is not owned here: whoever
// registers a client must keep it alive until another pointer or null is set.
IBestScoreServer* bestScoreServer = nullptr;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

// Wait used when the number of rewards taken is not in the table (none taken yet, or 7 and up).
constexpr int kDefaultRewardWaitSeconds = 18000;

} // namespace

UserDataManager* UserDataManager::getInstance() {
    return GameState::get().getOrMake<UserDataManager>(GameSlot::USER_DATA, [] { return std::unique_ptr<UserDataManager>(new UserDataManager()); });
}

void UserDataManager::destory() { GameState::get().reset(GameSlot::USER_DATA); }

void UserDataManager::setBestScoreServer(IBestScoreServer* server) { bestScoreServer = server; }

// Seconds to wait, keyed by the number of rewards already taken: 300 after the first, 600 after
// the second, up to 18000 after the sixth.
UserDataManager::UserDataManager()
    : rewardWaitSeconds_{{1, 300}, {2, 600}, {3, 1200}, {4, 3600}, {5, 7200}, {6, 18000}} {}

std::string UserDataManager::skillOwnedKey(int id) {
    return KEY_SKILL_OWNED_PREFIX + std::to_string(id);
}

int UserDataManager::getUserCoin() { return ConfigureReader::getInstance()->getIntForKey(KEY_COIN, 0); }

void UserDataManager::setUserCoin(int coins) {
    // ConfigureReader takes the value first and the key second, the reverse of the key-value
    // store's setters.
    ConfigureReader::getInstance()->setIntForKey(coins, KEY_COIN);
}

int UserDataManager::getUserMaxIntegral() {
    return ConfigureReader::getInstance()->getIntForKey(KEY_MAX_INTEGRAL, 0);
}

void UserDataManager::setUserMaxIntegral(int score) {
    // An equal or lower score writes nothing, so this call can raise the stored best but not lower
    // it.
    if (score > getUserMaxIntegral()) ConfigureReader::getInstance()->setIntForKey(score, KEY_MAX_INTEGRAL);
}

void UserDataManager::recordUserMaxIntegral(int score) {
    // Only notes that the stored best has been passed; the score itself is not written here. The
    // comparison stays against the old best until setUserMaxIntegral stores a new one.
    if (getUserMaxIntegral() < score) beyondMaxScore_ = true;
}

void UserDataManager::uploadBestScore(int level, int score) {
    if (bestScoreServer == nullptr) {
        engine::log("UserDataManager: no game-server client; best score %d kept locally", score);
        return;
    }
    int recorded = 0;
    if (!bestScoreServer->getMySelfBestScore(level, recorded)) {
        engine::log("UserDataManager: the user record has no score for level %d", level);
        return;
    }
    // An equal score is not sent again: with 500 recorded, 500 stops here and 501 goes on. The
    // user record is then updated and saved before the upload starts.
    if (recorded >= score) return;
    bestScoreServer->setMySelfBestScore(level, score);
    bestScoreServer->saveUserCache();
    bestScoreServer->uploadScore(level, score);
}

float UserDataManager::getUserBackgroundAudioVolume() { return store().getFloatForKey(KEY_AUDIO, 0.0f); }

void UserDataManager::setUserBackgroundAudioVolume(float volume) {
    store().setFloatForKey(KEY_AUDIO, volume);
}

// Asking changes the answer: the flag is set by the call itself, so only the first call on a fresh
// store returns true. A caller that needs the result twice must keep it.
bool UserDataManager::getIsFirstEnter() {
    const bool enteredBefore = store().getBoolForKey(KEY_IS_FIRST_IN, false);
    store().setBoolForKey(KEY_IS_FIRST_IN, true);
    return !enteredBefore;
}

void UserDataManager::initFirstEnterUserData() {
    setUserCoin(0);
    setUserMaxIntegral(0);
    setUserBackgroundAudioVolume(0.5f);
    setUserSkillIndex(1);
    for (int id = FIRST_SKILL_ID; id <= LAST_SKILL_ID; ++id) {
        // Writes all the ownership flags, true for the first skill and false for the others, which
        // matches the chosen skill set to 1 above.
        store().setBoolForKey(skillOwnedKey(id), id == FIRST_SKILL_ID);
    }
    store().setStringForKey(KEY_REWARD_LAST_TIME, "");
    store().setBoolForKey(KEY_GUIDE_SHOOT_BRICK, true);
    store().setBoolForKey(KEY_GUIDE_USE_SKILL, true);
    setUserName("");
}

int UserDataManager::getUserSkillIndex() { return store().getIntegerForKey(KEY_USE_SKILL_INDEX, 0); }

void UserDataManager::setUserSkillIndex(int id) {
    ENGINE_ASSERT(id >= 1, "skill index below 1");
    store().setIntegerForKey(KEY_USE_SKILL_INDEX, id);
}

// Ids are appended in ascending order and the vector is not cleared. getNotBuiedSkillIndex works
// the same way, and isCanBuySkill relies on its order when it takes the front entry.
void UserDataManager::getBuiedSkillIndex(std::vector<int>& ids) {
    for (int id = FIRST_SKILL_ID; id <= LAST_SKILL_ID; ++id) {
        if (store().getBoolForKey(skillOwnedKey(id), false)) ids.push_back(id);
    }
}

void UserDataManager::getNotBuiedSkillIndex(std::vector<int>& ids) {
    for (int id = FIRST_SKILL_ID; id <= LAST_SKILL_ID; ++id) {
        if (!store().getBoolForKey(skillOwnedKey(id), false)) ids.push_back(id);
    }
}

// Marks the skill as owned and also makes it the chosen one. No coins are taken here;
// purchaseSkillAt does that before calling.
void UserDataManager::buySkillByIndex(int id) {
    if (id >= FIRST_SKILL_ID && id <= LAST_SKILL_ID) store().setBoolForKey(skillOwnedKey(id), true);
    setUserSkillIndex(id);
}

int UserDataManager::skillPrice(int id) {
    const SkillBaseData* table = GameDataManager::getInstance()->getSkillBaseData();
    // The range is tested before the cast because uint8_t wraps: 257 would become 1 and return the
    // price of another skill.
    const _SkillProperty* skill =
        table != nullptr && id >= 0 && id <= 255 ? table->getSkillPropertyById(static_cast<uint8_t>(id)) : nullptr;
    if (skill == nullptr) {
        engine::log("UserDataManager: the skill table has no skill %d", id);
        // purchaseSkillAt treats a negative price as NoPrice, so this value passes through
        // purchaseSkill without a separate check.
        return -1;
    }
    return skill->coin;
}

SkillPurchase UserDataManager::purchaseSkill(int id) { return purchaseSkillAt(id, skillPrice(id)); }

SkillPurchase UserDataManager::purchaseSkillAt(int id, int price) {
    SkillPurchase result;
    const int coins = getUserCoin();
    // Set before the checks so that each refusal reports the unchanged balance.
    result.coinsLeft = coins;
    if (id < FIRST_SKILL_ID || id > LAST_SKILL_ID || price < 0) {
        result.outcome = SkillPurchase::NoPrice;
        return result;
    }
    // Ownership is tested before the balance, so a player with too few coins still gets
    // AlreadyOwned for a skill bought earlier.
    if (store().getBoolForKey(skillOwnedKey(id), false)) {
        result.outcome = SkillPurchase::AlreadyOwned;
        return result;
    }
    if (coins < price) {
        result.outcome = SkillPurchase::TooFewCoins;
        // With 80 coins and a price of 100 the result reports 20 missing.
        result.coinsMissing = price - coins;
        return result;
    }
    // The batch opens after the last refusal, so no early return leaves with one open.
    engine::KeyValueStore::Batch purchase(store());
    setUserCoin(coins - price);
    buySkillByIndex(id);
    CoinLedger::getInstance()->record(CoinLedger::Reason::PURCHASE, coins, coins - price, id);
    if (!purchase.commit()) {
        // Kept in memory for this session and saved by a later write, as any refused write.
        engine::log("UserDataManager: the purchase of skill %d is not saved yet", id);
        result.outcome = SkillPurchase::NotSaved;
    } else {
        result.outcome = SkillPurchase::Bought;
    }
    // Applies to NotSaved as well as Bought: in both cases the coins are gone from the running
    // game and the skill is owned.
    result.coinsLeft = coins - price;
    return result;
}

bool UserDataManager::payForContinue(int price) {
    const int coins = getUserCoin();
    // A balance equal to the price is enough: 50 coins pay for a continue at 50 and leave 0. A
    // negative price is refused because subtracting it would add coins.
    if (price < 0 || coins < price) {
        engine::log("UserDataManager: a continue at %d coins refused with %d coins", price, coins);
        return false;
    }
    engine::KeyValueStore::Batch payment(store());
    setUserCoin(coins - price);
    CoinLedger::getInstance()->record(CoinLedger::Reason::CONTINUE, coins, coins - price);
    // A refused commit is only logged and the result stays true, because the coins have already
    // been deducted and the player is due the continue.
    if (!payment.commit()) engine::log("UserDataManager: the continue's payment is not saved yet");
    return true;
}

bool UserDataManager::isCanBuySkill() {
    std::vector<int> notOwned;
    getNotBuiedSkillIndex(notOwned);
    if (notOwned.empty()) return false;
    // Only the lowest-numbered skill not yet owned is priced: with 2 and 5 missing, the answer
    // depends on skill 2 alone.
    const SkillBaseData* table = GameDataManager::getInstance()->getSkillBaseData();
    const _SkillProperty* skill =
        table != nullptr ? table->getSkillPropertyById(static_cast<uint8_t>(notOwned.front())) : nullptr;
    if (skill == nullptr) {
        engine::log("UserDataManager: the skill table has no skill %d", notOwned.front());
        return false;
    }
    return getUserCoin() >= skill->coin;
}

// True means the guide is still to be shown; setGuideShootedBrick ends that by writing false. A
// store without the key reads as false, so no guide appears. The skill guide follows the same
// scheme.
bool UserDataManager::isGuideShootBrick() { return store().getBoolForKey(KEY_GUIDE_SHOOT_BRICK, false); }

bool UserDataManager::isGuideUseSkill() { return store().getBoolForKey(KEY_GUIDE_USE_SKILL, false); }

void UserDataManager::setGuideShootedBrick() { store().setBoolForKey(KEY_GUIDE_SHOOT_BRICK, false); }

void UserDataManager::setGuideUsedSkill() { store().setBoolForKey(KEY_GUIDE_USE_SKILL, false); }

std::string UserDataManager::getUserName() { return store().getStringForKey(KEY_NAME, ""); }

void UserDataManager::setUserName(const std::string& name) { store().setStringForKey(KEY_NAME, name); }

void UserDataManager::setRewardTime() { store().setStringForKey(KEY_REWARD_LAST_TIME, getCurrentTime()); }

// Returns the wait minus the time passed: one reward taken 120 seconds ago gives 300 - 120 = 180.
// Zero or less means the wait is over, and the negative part tells by how long.
int UserDataManager::getRestTimeRewardInSec() {
    const std::string last = store().getStringForKey(KEY_REWARD_LAST_TIME, "");
    // Without a stored time there is nothing to wait for, so the reward is ready at once.
    if (last.empty()) return 0;
    // Both times go through the same text form, so both have whole seconds and the same
    // daylight-saving treatment.
    struct tm then {};
    parseTimeString(last, &then);
    struct tm now {};
    parseTimeString(getCurrentTime(), &now);
    const long long elapsed = static_cast<long long>(getTimeInSec(now)) - getTimeInSec(then);

    // The count already includes the reward whose time was read above, since takeTimedReward
    // updates both: a count of 3 waits 1200 seconds, a count of 7 falls back to 18000.
    const auto found = rewardWaitSeconds_.find(getViewADsCount());
    const int wait = found != rewardWaitSeconds_.end() ? found->second : kDefaultRewardWaitSeconds;
    // A damaged stored time (say year 0) must not wrap round into a long positive wait.
    const long long rest = wait - elapsed;
    if (rest < INT_MIN) return INT_MIN;
    if (rest > INT_MAX) return INT_MAX;
    return static_cast<int>(rest);
}

int UserDataManager::getViewADsCount() { return store().getIntegerForKey(KEY_REWARD_COUNT, 0); }

void UserDataManager::addViewADsCount() { store().setIntegerForKey(KEY_REWARD_COUNT, getViewADsCount() + 1); }

// The time, the count and the coins change in one batch, because the first two together decide the
// next wait. A first reward moves the count from 0 to 1, which starts a wait of 300 seconds. False
// means not saved yet: the coins have been added all the same, so the caller must not grant them
// again.
bool UserDataManager::takeTimedReward(int coins) {
    const int before = getUserCoin();
    engine::KeyValueStore::Batch reward(store());
    setRewardTime();
    addViewADsCount();
    setUserCoin(before + coins);
    CoinLedger::getInstance()->record(CoinLedger::Reason::ADVERT_AWARD, before, before + coins);
    if (reward.commit()) return true;
    engine::log("UserDataManager: the timed reward is not saved yet");
    return false;
}

bool UserDataManager::isFolderInUseElsewhere() { return store().isInUseElsewhere(); }

std::optional<PlayerStoreDamage> UserDataManager::takeStoreDamage() {
    std::optional<engine::StoreDamageReport> report = store().takeDamageReport();
    if (!report) return std::nullopt;
    // Repacks the engine's report into the game's own type, so callers need not handle the
    // engine's.
    return PlayerStoreDamage{report->damagedCopy, report->entriesRecovered};
}

// Writes straight to the store under the given key and skips the rules of the named setters, such
// as the lower limit in setUserSkillIndex.
void UserDataManager::setIntegerForKey(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
}

void UserDataManager::setBoolForKey(const std::string& key, bool value) { store().setBoolForKey(key, value); }
