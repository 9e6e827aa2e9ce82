/*
 * Runs the client's start-up as one straight sequence. InitSNS comes before the player's record is
 * fetched, and the scores are merged before the login. A missing atlas is logged and does not stop
 * the steps after it.
 */
#include "tavosns/SNSConfig.h"

#include "manager/GameState.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/KeyValueStore.h"
#include "tavosns/ConfigureReader.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"

CSNSConfig* CSNSConfig::GetInstance() {
    return GameState::get().getOrMake<CSNSConfig>(
        GameSlot::SNS_CONFIG, [] { return std::unique_ptr<CSNSConfig>(new CSNSConfig()); });
}

void CSNSConfig::InitConfig() {
    CSNSConfig* config = GetInstance();
    // An id never stored reads as "0", and text that is no number also ends as 0.
    config->bindFacebookId_ = jsonread::decimal64(
        engine::KeyValueStore::getInstance().getStringForKey(KEY_BIND_FACEBOOK_ID, "0"));
    if (engine::FileUtils::getInstance().isFileExist(HEADS_ATLAS)) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(HEADS_ATLAS);
    } else {
        engine::log("CSNSConfig: the head pictures' atlas %s is missing", HEADS_ATLAS);
    }
    CSNSManager* manager = CSNSManager::GetInstance();
    manager->InitSNS(CSNSSettings::getInstance().getProductCode(), false);
    CUser* myself = manager->GetMySelf();
    for (int mode = 1; mode <= 3; ++mode) {
        const int best = ConfigureReader::getInstance()->getBestCoin(mode);
        int& score = myself->m_vScore[static_cast<size_t>(mode - 1)];
        // Modes 1 to 3 map to entries 0 to 2, and a score is only ever raised: 120 with a best of
        // 150 becomes 150, with a best of 90 it stays 120.
        if (best > score) score = best;
    }
    if (!myself->name.empty()) manager->ActionLogin29(myself->name, myself->uid);
}
