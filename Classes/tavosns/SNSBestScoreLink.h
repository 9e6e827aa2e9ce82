#pragma once
// The player data's best-score server, answered by the game-server client: the player's
// record holds the best score per level, and an upload goes through the client's score upload.

#include "manager/UserDataManager.h"
#include "tavosns/SNSUsers.h"

#include <functional>

class SNSBestScoreLink : public IBestScoreServer {
public:
    // Sends one score of a level to the game server.
    using ScoreUpload = std::function<void(int level, int score)>;

    // Installs itself with the player data; uninstalls when destroyed. The users must outlive
    // the link.
    SNSBestScoreLink(CSNSUsers& users, ScoreUpload upload);
    ~SNSBestScoreLink() override;
    SNSBestScoreLink(const SNSBestScoreLink&) = delete;
    SNSBestScoreLink& operator=(const SNSBestScoreLink&) = delete;

    bool getMySelfBestScore(int level, int& score) override;
    void setMySelfBestScore(int level, int score) override;
    void saveUserCache() override;
    void uploadScore(int level, int score) override;

private:
    CSNSUsers& users_;
    ScoreUpload upload_;
};
