#include "tavosns/ConfigureReader.h"

#include "engine/base/Log.h"
#include "manager/GameState.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/Base64.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

IConfigureReaderHost* host = nullptr;

std::string encodeText(const std::string& text) {
    return encodeBase64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The store text of an encoded value: the caller's text formatted into a zeroed 128-byte buffer.
template <class Value> std::string formatValue(const char* format, Value value) {
    char buffer[128] = {};
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void writeEncoded(const std::string& key, const std::string& text) {
    engine::KeyValueStore::getInstance().setStringForKey(encodeText(key), encodeText(text));
}

// The decoded text of the entry; empty when the entry is missing or decodes to nothing.
std::string readEncoded(const std::string& key) {
    const std::string stored = engine::KeyValueStore::getInstance().getStringForKey(encodeText(key), "");
    return stored.empty() ? std::string() : decodeBase64(stored);
}

// The number at the start of the text, as atoi reads it, but clamped to the int range where
// atoi would be undefined (a tampered entry must not decide the coins by accident).
int leadingInt(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

ConfigureReader* ConfigureReader::getInstance() {
    return GameState::get().getOrMake<ConfigureReader>(
        GameSlot::CONFIGURE_READER, [] { return std::unique_ptr<ConfigureReader>(new ConfigureReader()); });
}

void ConfigureReader::destroyInstance() { GameState::get().reset(GameSlot::CONFIGURE_READER); }

void ConfigureReader::setHost(IConfigureReaderHost* newHost) { host = newHost; }

IConfigureReaderHost* ConfigureReader::getHost() { return host; }

ConfigureReader::ConfigureReader() : adsState_(std::make_unique<_ShowAdsState>()) {
    bestCoin_[0] = getIntForKey(KEY_BEST_COIN_1, 0);
    bestCoin_[1] = getIntForKey(KEY_BEST_COIN_2, 0);
    bestCoin_[2] = getIntForKey(KEY_BEST_COIN_3, 0);
    totalCoin_ = getIntForKey(KEY_TOTAL_COIN, 0);
    unlockNum_ = getIntForKey(KEY_UNLOCK_NUM, 0);
    adsState_->reset();
}

ConfigureReader::~ConfigureReader() = default;

void ConfigureReader::setIntForKey(int value, const std::string& key) {
    writeEncoded(key, formatValue("%d", value));
}

int ConfigureReader::getIntForKey(const std::string& key, int defaultValue) {
    const std::string text = readEncoded(key);
    return text.empty() ? defaultValue : leadingInt(text);
}

void ConfigureReader::setBoolForKey(bool value, const std::string& key) {
    writeEncoded(key, value ? "100" : "200");
}

bool ConfigureReader::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string text = readEncoded(key);
    return text.empty() ? defaultValue : leadingInt(text) == 100;
}

void ConfigureReader::setFloatForKey(float value, const std::string& key) {
    writeEncoded(key, formatValue("%f", static_cast<double>(value)));
}

float ConfigureReader::getFloatForKey(const std::string& key, float defaultValue) {
    const std::string text = readEncoded(key);
    return text.empty() ? defaultValue : static_cast<float>(std::atof(text.c_str()));
}

void ConfigureReader::IsUnityAdsCanShow(bool flag) { getInstance()->adsCanShow = flag; }

void ConfigureReader::UnityAdsLater() {
    ConfigureReader* reader = getInstance();
    if (host == nullptr) {
        engine::log("ConfigureReader: no host to resume the game after the advert");
    } else {
        host->removeAdsBarrier();
        host->resumeBackgroundMusic();
        host->resumeRunningScene();
    }
    if (reader->adsUnderWay != 1 || reader->getAdsSource() != 2) return;
    const char* notification = nullptr;
    if (reader->getAdsAwardType() == 1) notification = NOTIFY_ADD_DOUBLE_COIN;
    if (reader->getAdsAwardType() == 2) notification = NOTIFY_ADD_LIMITED_COIN;
    if (notification != nullptr && host == nullptr) {
        // Nobody could be paid: the request stays, so a host that comes later pays it.
        engine::log("ConfigureReader: no host to post %s", notification);
        return;
    }
    // The request is used up: a host that reports the same advert's end twice must not pay
    // its award twice. The next request sets the state again.
    reader->adsState_->reset();
    if (notification != nullptr) host->postNotification(notification);
}

void ConfigureReader::setShowAdsState(int source, int awardType) {
    adsState_->_AdsSource = source;
    adsState_->_AdsAwardType = awardType;
}

int ConfigureReader::getBestCoin(int mode) const {
    if (mode < 1) mode = getGameMode();
    if (mode < 1 || mode > 3) return 0;
    return bestCoin_[mode - 1];
}

void ConfigureReader::setModeBestCoin(int mode, int value) {
    if (mode < 1 || mode > 3) return;
    bestCoin_[mode - 1] = value;
}

void ConfigureReader::pushHandle() {
    ConfigureReader* reader = getInstance();
    reader->setIntForKey(reader->bestCoin_[0], KEY_BEST_COIN_1);
    reader->setIntForKey(reader->bestCoin_[1], KEY_BEST_COIN_2);
    reader->setIntForKey(reader->bestCoin_[2], KEY_BEST_COIN_3);
    reader->setIntForKey(reader->totalCoin_, KEY_TOTAL_COIN);
    reader->setIntForKey(reader->unlockNum_, KEY_UNLOCK_NUM);
    engine::KeyValueStore::getInstance().flush();
    if (host == nullptr) {
        engine::log("ConfigureReader: no host to re-arm the alarms");
        return;
    }
    for (int alarm = 1; alarm <= 3; ++alarm) host->delAlarm(alarm);
    host->addAlarm(host->getMySelfName(), 1);
}

void ConfigureReader::pushBegin() {
    if (host == nullptr) {
        // Without the engine's actions the save still has to happen.
        pushHandle();
        return;
    }
    host->runAfterDelay(0.01f, [] { pushHandle(); });
}
