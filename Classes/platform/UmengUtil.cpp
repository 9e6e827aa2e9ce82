/*
 * Forwards each game event to the analytics bridge under a fixed name, adding a label only for the
 * score and numbers only for bonuses.
 */
#include "platform/UmengUtil.h"

#include "platform/MobClickCpp.h"

#include <cstdio>

void UmengUtil::ClickEvent() { umeng::MobClickCpp::event("Click"); }

void UmengUtil::GameOverEvent(int score) {
    // Room for the longest 32-bit int, "-2147483648", which takes 11 characters and the closing
    // zero.
    char label[16];
    std::snprintf(label, sizeof label, "%d", score);
    umeng::MobClickCpp::event("GameOver", label);
}

void UmengUtil::BuySkillEvent() { umeng::MobClickCpp::event("BuySkill"); }

void UmengUtil::UseSkillEvent() { umeng::MobClickCpp::event("UseSkillEvent"); }

void UmengUtil::ClickContinueBtnByAdsEvent() { umeng::MobClickCpp::event("ClickContinueBtnByAds"); }

void UmengUtil::ClickContinueBtnByCoinEvent() { umeng::MobClickCpp::event("ClickContinueBtnByCoin"); }

void UmengUtil::ClickDoubleBtnEvent() { umeng::MobClickCpp::event("ClickDoubleBtn"); }

// Spelled as the game requires.
void UmengUtil::ClickRewwardBtnEvent() { umeng::MobClickCpp::event("ClickRewwardBtn"); }

void UmengUtil::BonusCoinEvent(BonusType type, int amount, const char* item, int count) {
    switch (type) {
    case BONUS_COIN:
    case BONUS_COIN_2:
        umeng::MobClickCpp::bonus(static_cast<double>(amount), type);
        break;
    case BONUS_ITEM:
        // The bridge takes the count before the amount, the reverse of this method's own order, so
        // keep the two apart when editing.
        umeng::MobClickCpp::bonus(item, count, static_cast<double>(amount), BONUS_ITEM);
        break;
    default:
        break;
    }
}
