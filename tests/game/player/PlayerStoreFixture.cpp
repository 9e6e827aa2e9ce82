#include "PlayerStoreFixture.h"

#include "manager/GameState.h"
#include "manager/UserDataManager.h"
#include "platform/Base64.h"
#include "tavosns/ConfigureReader.h"

void PlayerStoreFixture::SetUp() {
    store().reopen();
    GameState::get().reset();
    ConfigureReader::setHost(nullptr);
    UserDataManager::setBestScoreServer(nullptr);
}

void PlayerStoreFixture::TearDown() {
    GameState::get().reset();
    UserDataManager::setBestScoreServer(nullptr);
    ConfigureReader::setHost(nullptr);
    store().close();
}

std::string PlayerStoreFixture::rawEncodedEntry(const std::string& key) {
    return store().getStringForKey(
        encodeBase64(reinterpret_cast<const unsigned char*>(key.data()), key.size()), "");
}
