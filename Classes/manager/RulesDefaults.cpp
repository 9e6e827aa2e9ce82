/*
 * Adapts the two managers to the interfaces the rules ask through. A stage lookup fetches the
 * record from the loaded tables and converts it to StageSettings, while the player calls pass
 * straight on to UserDataManager, so these classes hold no state of their own.
 */
#include "manager/RulesDefaults.h"

#include "data/ChapterBaseData.h"
#include "manager/GameDataManager.h"
#include "manager/UserDataManager.h"

bool GameDataStageTable::findStage(int level, StageSettings& out) const {
    const ChapterBaseData* chapters = GameDataManager::getInstance()->getChapterBaseData();
    // Before parseConfigData has run there is no table, which counts as no stage; on either false
    // return out is left untouched.
    if (chapters == nullptr) return false;
    const _ChapterProperty* stage = chapters->getChapterPropertyByScore(static_cast<uint32_t>(level));
    if (stage == nullptr) return false;
    out = toStageSettings(*stage);
    return true;
}

StageSettings GameDataStageTable::toStageSettings(const _ChapterProperty& stage) {
    StageSettings settings;
    settings.colorCount = stage.colorCount;
    settings.fallSpeed = stage.fallSpeed;
    for (const _BrickInfo& info : stage.brickInfos) {
        // The type is used as an index, so 0 and 8 are stored and -1 or 9 skipped. Kinds not
        // listed keep weight 0, and a repeated type keeps its last value.
        if (info.type < 0 || info.type >= static_cast<int32_t>(settings.cellWeights.size())) continue;
        settings.cellWeights[static_cast<size_t>(info.type)] = info.value;
    }
    return settings;
}

int UserDataPlayerRecord::getUserCoin() { return UserDataManager::getInstance()->getUserCoin(); }

void UserDataPlayerRecord::setUserCoin(int coins) {
    UserDataManager::getInstance()->setUserCoin(coins);
}

void UserDataPlayerRecord::recordUserMaxIntegral(int score) {
    UserDataManager::getInstance()->recordUserMaxIntegral(score);
}

bool UserDataPlayerRecord::isGuideUseSkill() {
    return UserDataManager::getInstance()->isGuideUseSkill();
}
