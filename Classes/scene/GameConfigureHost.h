#pragma once
// What the settings store (ConfigureReader) reaches in the running game: the advert barrier
// on the running scene, the background music, the notification centre, the host's alarms and
// the engine's actions. Start-up installs it once: GameConfigureHost::install().
//
// The player's name for the reminder alarm comes from the name source; until the game-server
// client installs its own (its user record's name), it is the name stored in the player data.
//
// Main thread only.

#include "tavosns/ConfigureReader.h"

#include <functional>
#include <string>

class GameConfigureHost : public IConfigureReaderHost {
public:
    // The process-wide host, installed with ConfigureReader::setHost.
    static GameConfigureHost& install();
    static GameConfigureHost& getInstance();

    // Where the name for the alarm comes from; null restores the player data's name.
    void setMySelfNameSource(std::function<std::string()> source) {
        nameSource = std::move(source);
    }

    void removeAdsBarrier() override;
    void resumeBackgroundMusic() override;
    void resumeRunningScene() override;
    void postNotification(const std::string& name) override;
    void delAlarm(int id) override;
    void addAlarm(const std::string& name, int id) override;
    std::string getMySelfName() override;
    // On the running scene's actions; at once (logged) when no scene runs.
    void runAfterDelay(float seconds, std::function<void()> work) override;

private:
    GameConfigureHost() = default;
    std::function<std::string()> nameSource;
};
