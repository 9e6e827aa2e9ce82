#pragma once
// The game's analytics events: each operation names one event and hands it to the analytics
// bridge (platform/MobClickCpp.h), which reaches the analytics classes of the Java host. On
// the desktop the host writes them as JSON lines to a file. No state; main thread only.

class UmengUtil {
public:
    // Kind of a bonus: 1 and 2 are coin bonuses whose source number equals the kind, 3 is an
    // item bonus. The game uses only 1.
    using BonusType = int;
    static constexpr BonusType BONUS_COIN = 1;
    static constexpr BonusType BONUS_COIN_2 = 2;
    static constexpr BonusType BONUS_ITEM = 3;

    // "Click", no label: the player shot a brick.
    static void ClickEvent();
    // "GameOver" with the score as decimal text: the game is lost.
    static void GameOverEvent(int score);
    // "BuySkill", no label: the shop's buy button, pressed whether or not the coins suffice.
    static void BuySkillEvent();
    // "UseSkillEvent", no label: a skill is fired from the skill bar.
    static void UseSkillEvent();
    // "ClickContinueBtnByAds", no label.
    static void ClickContinueBtnByAdsEvent();
    // "ClickContinueBtnByCoin", no label.
    static void ClickContinueBtnByCoinEvent();
    // "ClickDoubleBtn", no label.
    static void ClickDoubleBtnEvent();
    // "ClickRewwardBtn", no label. Spelled as the game requires.
    static void ClickRewwardBtnEvent();
    // A bonus: kinds 1 and 2 report `amount` coins from source `type`; kind 3 reports `count`
    // of `item` (null counts as an empty name) worth `amount`, from source 3; other kinds
    // report nothing. The game sends (1, 1, nullptr, 1) for every coin cell cancelled.
    static void BonusCoinEvent(BonusType type, int amount, const char* item, int count);
};
