/*
 * Connects the player data to the users' records for as long as the object lives, and hands
 * uploads to the function given at construction.
 */
#include "tavosns/SNSBestScoreLink.h"

#include <utility>

SNSBestScoreLink::SNSBestScoreLink(CSNSUsers& users, ScoreUpload upload)
    : users_(users), upload_(std::move(upload)) {
    UserDataManager::setBestScoreServer(this);
}

SNSBestScoreLink::~SNSBestScoreLink() {
    // Leaves the player data no pointer to a destroyed link.
    UserDataManager::setBestScoreServer(nullptr);
}

bool SNSBestScoreLink::getMySelfBestScore(int level, int& score) {
    CUser* myself = users_.GetMySelf();
    // Levels count from 1, so level 1 is m_vScore[0]. On false, score is untouched.
    if (myself == nullptr || level < 1 || level > CUser::LEVEL_COUNT) return false;
    score = myself->m_vScore[static_cast<size_t>(level - 1)];
    return true;
}

void SNSBestScoreLink::setMySelfBestScore(int level, int score) {
    CUser* myself = users_.GetMySelf();
    if (myself == nullptr || level < 1 || level > CUser::LEVEL_COUNT) return;
    myself->m_vScore[static_cast<size_t>(level - 1)] = score;
}

void SNSBestScoreLink::saveUserCache() {
    users_.saveCacheFile();
}

void SNSBestScoreLink::uploadScore(int level, int score) {
    // Calling an empty std::function would throw.
    if (upload_) upload_(level, score);
}
