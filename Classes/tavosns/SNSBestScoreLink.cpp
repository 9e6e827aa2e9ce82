/*
 * Answers the player data's best-score calls from the user record that GetMySelf returns at the
 * moment of each call, so a replaced record is picked up at once. Saving and uploading are handed
 * to the manager.
 */
#include "tavosns/SNSBestScoreLink.h"

#include "tavosns/SNSManager.h"

// Runs inside the manager's own constructor, so it only stores the pointer and calls nothing on
// it.
SNSBestScoreLink::SNSBestScoreLink(CSNSManager* manager) : manager_(manager) {
    UserDataManager::setBestScoreServer(this);
}

SNSBestScoreLink::~SNSBestScoreLink() {
    UserDataManager::setBestScoreServer(nullptr);
}

bool SNSBestScoreLink::getMySelfBestScore(int level, int& score) {
    CUser* myself = manager_->GetMySelf();
    if (myself == nullptr || level < 1 || level > CUser::LEVEL_COUNT) return false;
    // Levels count from 1 and entries from 0: level 1 reads entry 0.
    score = myself->m_vScore[static_cast<size_t>(level - 1)];
    return true;
}

void SNSBestScoreLink::setMySelfBestScore(int level, int score) {
    CUser* myself = manager_->GetMySelf();
    if (myself == nullptr || level < 1 || level > CUser::LEVEL_COUNT) return;
    myself->m_vScore[static_cast<size_t>(level - 1)] = score;
}

void SNSBestScoreLink::saveUserCache() {
    manager_->OnSaveUserCacheData();
}

void SNSBestScoreLink::uploadScore(int level, int score) {
    manager_->ActionUploadScore(level, score);
}
