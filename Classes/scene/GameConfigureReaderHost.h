#pragma once
// What the settings store (ConfigureReader) reaches in the running game: the advert barrier
// on the running scene, the background music, the notification centre, the host's alarms and
// the engine's actions. It is also the advert curtain that NativeUtils::showUnityAds raises
// before the host plays an advert (barrier, music and scene paused), which the end of the
// advert takes down again. Start-up installs both once: GameConfigureReaderHost::install().
//
// The player's name for the reminder alarm comes from the name source; until the game-server
// client installs its own (its user record's name), it is the name stored in the player data.
//
// Main thread only.

#include "platform/AdvertCurtain.h"
#include "tavosns/ConfigureReader.h"

#include <functional>
#include <string>

class GameConfigureReaderHost : public IConfigureReaderHost, public IAdvertCurtain {
public:
    // The game state's host, installed with ConfigureReader::setHost and setAdvertCurtain.
    static GameConfigureReaderHost& install();
    static GameConfigureReaderHost& getInstance();
    // Uninstalls itself where it is installed.
    ~GameConfigureReaderHost() override;

    // Where the name for the alarm comes from; null restores the player data's name.
    void setMySelfNameSource(std::function<std::string()> source) {
        nameSource = std::move(source);
    }

    // Before an advert: the touch barrier on the running scene (z 100, tag 1002), the
    // background music and the running scene paused.
    void raise() override;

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
    GameConfigureReaderHost() = default;
    std::function<std::string()> nameSource;
};
