#pragma once
// The settings store. Three jobs:
//  1. encoded entries in the engine's key-value store: integers, booleans and floats kept as
//     string entries whose key and value are both Base64 text, so that the player's coins and
//     best score are not readable at a glance;
//  2. the advert state shared by the end-of-game panels and the Java host: whether an advert
//     can be shown, whether one was started, and what it pays;
//  3. the per-mode best values merged with the game server's records, and the save the host
//     triggers, which also re-arms the host's reminder alarms.
//
// Encoded entry of key k and value v: a string entry, key encodeBase64(k), value
// encodeBase64(text of v), the text being "%d" for ints, "100"/"200" for true/false and "%f"
// for floats. Reading: a missing entry, or one that decodes to an empty text, gives the
// caller's default; otherwise ints read the number at the start of the decoded text (0 when
// there is none, the nearest int when it does not fit), booleans are true exactly when that
// number is 100, floats read as atof does. Writing never flushes the store to disk.
//
// Main thread only, except getInstance, which is safe to call first from any thread.

#include "tavosns/ShowAdsState.h"

#include <functional>
#include <memory>
#include <string>

// What the settings store asks of the scenes, the audio, the notification centre, the Java
// host and the game-server client. Those parts install one implementation at start-up.
class IConfigureReaderHost {
public:
    virtual ~IConfigureReaderHost() = default;
    // Removes the advert touch barrier (the running scene's child with tag 1002), if there.
    virtual void removeAdsBarrier() = 0;
    // Resumes the background music (effect 1).
    virtual void resumeBackgroundMusic() = 0;
    virtual void resumeRunningScene() = 0;
    // Posts a named notification on the engine's notification centre.
    virtual void postNotification(const std::string& name) = 0;
    // The host's reminder alarms.
    virtual void delAlarm(int id) = 0;
    virtual void addAlarm(const std::string& name, int id) = 0;
    // The name in the game-server client's own user record.
    virtual std::string getMySelfName() = 0;
    // Runs the work after the delay through the engine's actions on the running scene.
    virtual void runAfterDelay(float seconds, std::function<void()> work) = 0;
};

class ConfigureReader {
public:
    // Keys of the encoded entries written by the save.
    static constexpr const char* KEY_BEST_COIN_1 = "bestCoin1";
    static constexpr const char* KEY_BEST_COIN_2 = "bestCoin2";
    static constexpr const char* KEY_BEST_COIN_3 = "bestCoin3";
    static constexpr const char* KEY_TOTAL_COIN = "totalCoin";
    static constexpr const char* KEY_UNLOCK_NUM = "unlockNum";
    // Notifications posted when a paying advert has ended.
    static constexpr const char* NOTIFY_ADD_DOUBLE_COIN = "add_double_coin";
    static constexpr const char* NOTIFY_ADD_LIMITED_COIN = "add_limited_coin";

    // The single instance, made on first use; its making reads the saved values.
    static ConfigureReader* getInstance();
    // Deletes the instance, so the next getInstance reads the store again. For tests.
    static void destroyInstance();

    // The outside parts this store reaches; null (the start) means none: the advert end only
    // updates the state and the save skips the alarms, each with a log line. Not owned.
    static void setHost(IConfigureReaderHost* host);
    static IConfigureReaderHost* getHost();

    virtual ~ConfigureReader();
    ConfigureReader(const ConfigureReader&) = delete;
    ConfigureReader& operator=(const ConfigureReader&) = delete;

    // Values the game never changes: game mode 1, level ID 0, difficulty 3.
    virtual int getGameMode() const { return gameMode_; }
    virtual void setGameMode(int mode) { gameMode_ = mode; }
    virtual int getLevelID() const { return levelID_; }
    virtual void setLevelID(int id) { levelID_ = id; }
    virtual int getDifficulty() const { return difficulty_; }
    virtual void setDifficulty(int difficulty) { difficulty_ = difficulty; }

    // Encoded entries (note the order: value first, then key).
    void setIntForKey(int value, const std::string& key);
    int getIntForKey(const std::string& key, int defaultValue);
    void setBoolForKey(bool value, const std::string& key);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    void setFloatForKey(float value, const std::string& key);
    float getFloatForKey(const std::string& key, float defaultValue);

    // The host's answer whether an advert can be shown now.
    static void IsUnityAdsCanShow(bool flag);
    // The advert has ended: removes the barrier, resumes the music and the scene and, when an
    // advert was started by the end-of-game layer (source 2), posts "add_double_coin" for
    // award type 1 or "add_limited_coin" for award type 2. The request is then used up (the
    // state goes back to source 1, award type 4), so a repeated call pays nothing more.
    static void UnityAdsLater();

    void setShowAdsState(int source, int awardType);
    int getAdsSource() const { return adsState_->_AdsSource; }
    int getAdsAwardType() const { return adsState_->_AdsAwardType; }

    // The best value of mode 1, 2 or 3; a mode below 1 means the current game mode; any other
    // mode gives 0.
    int getBestCoin(int mode) const;
    // Sets the best value of mode 1, 2 or 3 in memory (the save writes it); others ignored.
    void setModeBestCoin(int mode, int value);

    // The save: writes the five encoded values, flushes the key-value store to disk, clears
    // the host's alarms 1 to 3 and sets alarm 1 with the player's name.
    static void pushHandle();
    // The host's save request: runs pushHandle 0.01 seconds later (at once without a host).
    static void pushBegin();
    // The host's exit request: nothing to do.
    void exitGame() {}

    // Advert state read and written directly by the end-of-game layer.
    // Set by IsUnityAdsCanShow; false at start.
    bool adsCanShow = false;
    // Set to 1 just before the end-of-game layer asks the host for an advert; never cleared.
    int adsUnderWay = 0;

private:
    ConfigureReader();

    int gameMode_ = 1;
    int levelID_ = 0;
    int difficulty_ = 3;
    int bestCoin_[3] = {0, 0, 0};
    int totalCoin_ = 0;
    int unlockNum_ = 0;
    std::unique_ptr<_ShowAdsState> adsState_;
};
