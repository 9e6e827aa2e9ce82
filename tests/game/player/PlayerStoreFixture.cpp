/*
 * Set-up opens the store before dropping the two shared objects, so what they rebuild on first use
 * comes from this test's folder; tear-down drops them while the store is still open and closes it
 * last.
 */
#include "PlayerStoreFixture.h"

#include "manager/UserDataManager.h"
#include "platform/Base64.h"
#include "tavosns/ConfigureReader.h"

void PlayerStoreFixture::SetUp() {
    store().reopen();
    ConfigureReader::destroyInstance();
    ConfigureReader::setHost(nullptr);
    UserDataManager::destory();
    UserDataManager::setBestScoreServer(nullptr);
}

void PlayerStoreFixture::TearDown() {
    UserDataManager::destory();
    UserDataManager::setBestScoreServer(nullptr);
    ConfigureReader::destroyInstance();
    ConfigureReader::setHost(nullptr);
    store().close();
}

std::string PlayerStoreFixture::rawEncodedEntry(const std::string& key) {
    return store().getStringForKey(
        encodeBase64(reinterpret_cast<const unsigned char*>(key.data()), key.size()), "");
}
