#pragma once
// The player data's best-score server, answered by the game-server client: the player's
// record holds the best score per level, and an upload goes through ActionUploadScore.

#include "manager/UserDataManager.h"

class CSNSManager;

class SNSBestScoreLink : public IBestScoreServer {
public:
    // Installs itself with the player data; uninstalls when destroyed.
    explicit SNSBestScoreLink(CSNSManager* manager);
    ~SNSBestScoreLink() override;
    SNSBestScoreLink(const SNSBestScoreLink&) = delete;
    SNSBestScoreLink& operator=(const SNSBestScoreLink&) = delete;

    bool getMySelfBestScore(int level, int& score) override;
    void setMySelfBestScore(int level, int score) override;
    void saveUserCache() override;
    void uploadScore(int level, int score) override;

private:
    CSNSManager* manager_;
};
