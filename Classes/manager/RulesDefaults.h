#pragma once
// What the rules use when nothing else is registered with RulesOutlet: the stage table of
// GameDataManager and the player record of UserDataManager.

#include "manager/RulesOutlet.h"

struct _ChapterProperty;

// The shipped stage table ("leveldata", loaded at start-up).
class GameDataStageTable : public IRulesStageTable {
public:
    bool findStage(int level, StageSettings& out) const override;
    // The rules' part of one stage record: colour count, fall speed and the nine weights
    // placed by their type index (an info with a type outside 0..8 is ignored).
    static StageSettings toStageSettings(const _ChapterProperty& stage);
};

// The player's stored record.
class UserDataPlayerRecord : public IRulesPlayerData {
public:
    int getUserCoin() override;
    void setUserCoin(int coins) override;
    void recordUserMaxIntegral(int score) override;
    bool isGuideUseSkill() override;
};
