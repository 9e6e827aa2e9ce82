#pragma once
// The player's lasting state: coins, best score, volume, the chosen and the bought skills,
// the newbie-guide flags, the timed coin reward and the player's name, all in the engine's
// key-value store (coins and best score as encoded entries of the settings store). Every
// write goes to the store at once; this object never flushes it.
//
// In memory only: whether the current game has passed the stored best (the playing layer
// deletes this object at the start of every game, so the flag covers one game) and the
// waiting times of the timed reward.
//
// Main thread only.

#include "data/SkillBaseData.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The game-server client's side of a new best score. The client installs one at start-up;
// without it a new best is kept locally only.
class IBestScoreServer {
public:
    virtual ~IBestScoreServer() = default;
    // The signed-in user record's best score for the level; false when the record has none.
    virtual bool getMySelfBestScore(int level, int& score) = 0;
    // Writes the score into the user record.
    virtual void setMySelfBestScore(int level, int score) = 0;
    // Saves the user cache file.
    virtual void saveUserCache() = 0;
    // Sends the score (the client declines when nobody is logged in).
    virtual void uploadScore(int level, int score) = 0;
};

// What a purchase in the skill shop came to.
struct SkillPurchase {
    enum Outcome { Bought,       // coins paid, the skill owned and chosen, in one step
                   AlreadyOwned, // nothing paid (a second press of the same purchase)
                   TooFewCoins,  // nothing paid; coinsMissing says how many more it needs
                   NoPrice,      // the skill table has no price for it: it cannot be bought
                   NotSaved };   // bought for this session; the file refused the step for now
                                 // and takes it, whole, with a later write
    Outcome outcome = NoPrice;
    int coinsMissing = 0;
    int coinsLeft = 0; // the player's coins after the attempt
};

// What a damaged player store came to when it opened.
struct PlayerStoreDamage {
    std::string keptAs; // the damaged copy's path; empty when it could not be moved aside
    int entriesRecovered = 0;
};

class UserDataManager {
public:
    static constexpr const char* KEY_COIN = "userdata_coin";
    static constexpr const char* KEY_MAX_INTEGRAL = "userdata_max_integral";
    static constexpr const char* KEY_AUDIO = "userdata_audio";
    static constexpr const char* KEY_IS_FIRST_IN = "userdata_is_first_in";
    static constexpr const char* KEY_USE_SKILL_INDEX = "userdata_use_skill_index";
    // Followed by a skill id (FIRST_SKILL_ID..LAST_SKILL_ID): that skill is owned.
    static constexpr const char* KEY_SKILL_OWNED_PREFIX = "userdata_use_skill_index_";
    static constexpr const char* KEY_REWARD_LAST_TIME = "got_reward_last_time";
    static constexpr const char* KEY_REWARD_COUNT = "got_reward_count";
    static constexpr const char* KEY_GUIDE_SHOOT_BRICK = "newbie_guide_shoot_brick";
    static constexpr const char* KEY_GUIDE_USE_SKILL = "newbie_guide_use_skill";
    static constexpr const char* KEY_NAME = "userdata_name";

    // Skill ids that have an owned key: every skill.
    static constexpr int FIRST_SKILL_ID = SkillBaseData::FIRST_SKILL;
    static constexpr int LAST_SKILL_ID = SkillBaseData::SKILL_COUNT;

    static UserDataManager* getInstance();
    // Deletes the instance; the next getInstance makes a fresh one.
    // Spelled as the game requires.
    static void destory();

    // The game-server client's hook for new best scores; null (the start) means none. Kept
    // across destory. Not owned.
    static void setBestScoreServer(IBestScoreServer* server);

    // Coins ("userdata_coin", encoded, 0 when absent). No sign check: callers do the sums.
    int getUserCoin();
    void setUserCoin(int coins);

    // Best score ever ("userdata_max_integral", encoded, 0 when absent).
    int getUserMaxIntegral();
    // Stores the score only when it is greater than the stored best.
    void setUserMaxIntegral(int score);
    // Notes that the running score has passed the stored best; never writes the store.
    void recordUserMaxIntegral(int score);
    bool isBeyondMaxScore() const { return beyondMaxScore_; }
    // Pushes the score to the game server when it beats the user record's best for the level.
    void uploadBestScore(int level, int score);

    // Music and effect volume 0..1 ("userdata_audio", 0 when absent).
    float getUserBackgroundAudioVolume();
    void setUserBackgroundAudioVolume(float volume);

    // True only on the very first call after installation (it marks the first entry done).
    bool getIsFirstEnter();
    // The first-run values: no coins, best score kept, volume 0.5, skill 1 owned and chosen,
    // no reward time, both guides to show, no name. The reward count keeps its value.
    void initFirstEnterUserData();

    // The skill chosen for play, 1..8 ("userdata_use_skill_index"). A value below 1 writes the
    // assertion line and is still stored.
    int getUserSkillIndex();
    void setUserSkillIndex(int id);
    // Append, in increasing order, the ids 1..8 that are owned / not owned.
    // Spelled as the game requires.
    void getBuiedSkillIndex(std::vector<int>& ids);
    // Spelled as the game requires.
    void getNotBuiedSkillIndex(std::vector<int>& ids);
    // Marks the skill owned (ids 1..8) and chooses it (every id). Takes no coins: for setting
    // up a player's record; the shop buys through purchaseSkill.
    void buySkillByIndex(int id);
    // Buys skill `id` (1..8) at its skill-table price: when it is not owned yet and the coins
    // reach the price, deducts the price, marks it owned and chooses it in one store batch, so
    // that no kill and no second press can pay without the skill or pay twice.
    SkillPurchase purchaseSkill(int id);
    // The same at a given price (the table's, for purchaseSkill); a negative price is refused.
    SkillPurchase purchaseSkillAt(int id, int price);
    // Pays `price` coins for a continue of the game when the coins reach it: the coins and
    // their ledger entry in one store batch. False, nothing paid, when they do not (or the
    // price is negative). A batch the file refuses still counts as paid for this session and
    // is saved, whole, by a later write, as a refused purchase is.
    bool payForContinue(int price);
    // The skill table's price of skill `id`, or -1 (logged) when the table lacks it.
    static int skillPrice(int id);
    // True when some skill is not owned and the coins reach the price of the first such id
    // (not the cheapest). False, with a log line, when the skill table lacks that id.
    bool isCanBuySkill();

    // The newbie guides still to be shown, and marking them shown.
    bool isGuideShootBrick();
    bool isGuideUseSkill();
    // Spelled as the game requires.
    void setGuideShootedBrick();
    void setGuideUsedSkill();

    std::string getUserName();
    void setUserName(const std::string& name);

    // Timed reward. setRewardTime stores the local time now as "YYYY-MM-DD hh:mm:ss".
    void setRewardTime();
    // Seconds still to wait for the next reward: 0 before the first one, else the wait for
    // the number of rewards taken (5 h when not in the table) minus the seconds elapsed since
    // the stored time. At or below 0 the reward is available.
    int getRestTimeRewardInSec();
    int getViewADsCount();
    void addViewADsCount();
    // Takes the timed reward of `coins`: the reward time now, one more reward counted and the
    // coins added, in one store batch, so that a kill between the writes neither pays the
    // reward twice (the coins kept, not the time) nor loses it (the time kept, not the coins).
    // True when the file took the batch; a refused one is kept for this session as above.
    bool takeTimedReward(int coins);

    // The player's folder is held by another running game: this one must not play on it
    // (the store saves nothing meanwhile).
    static bool isFolderInUseElsewhere();
    // The damage the player store found when it opened, handed out once (the welcome screen
    // tells the player); none when the store was whole.
    static std::optional<PlayerStoreDamage> takeStoreDamage();

    // Straight to the key-value store.
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);

private:
    UserDataManager();
    static std::string skillOwnedKey(int id);

    bool beyondMaxScore_ = false;
    // Seconds to wait for the next reward, by the number of rewards already taken.
    std::map<int, int> rewardWaitSeconds_;
};
